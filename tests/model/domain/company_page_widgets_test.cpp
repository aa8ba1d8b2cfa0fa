#include "tests/model/generated/registered_model.h"

#include "model/company_widget.h"
#include "model/company_widget_positions.h"
#include "model/company_widget_type.h"
#include "model/company_widget_type_positions.h"

namespace {

const QString kType = QStringLiteral("0b8e4c1e-6f5d-4a51-9c43-2d0f2c7b9a10");

class CompanyPageWidgets : public modeltest::RegisteredModel {
 protected:
  std::shared_ptr<model::CompanyWidgetType> cachedType(const QString& name,
                                                       std::vector<int> slotOrder) {
    auto type = std::make_shared<model::CompanyWidgetType>();
    type->setId(kType);
    type->setName(name);
    for (const int slot : slotOrder) {
      auto row = std::make_shared<model::CompanyWidgetTypePositions>();
      row->setPosition(slot);
      row->setValue(QStringLiteral("default %1").arg(slot));
      type->positions().addRow(row);
    }
    client().addItemToCache(type);
    return type;
  }
  static void addOwn(model::CompanyWidget& widget, int slot, const QString& value) {
    auto row = std::make_shared<model::CompanyWidgetPositions>();
    row->setPosition(slot);
    row->setValue(value);
    widget.positions().addRow(row);
  }
  static QStringList values(const model::SafeListPositions& positions) {
    QStringList result;
    for (const auto& row : positions)
      result << QStringLiteral("%1:%2").arg(row->position()).arg(row->value());
    return result;
  }
};

TEST_F(CompanyPageWidgets, OwnPositionsOverrideTheDefaultsOfTheTypesSlotsOnly) {
  cachedType("stats", {3, 1, 2});
  model::CompanyWidget widget;
  widget.setWidgetTypeId(kType);
  addOwn(widget, 5, "own 5");
  addOwn(widget, 2, "own 2 first");
  addOwn(widget, 2, "own 2");
  EXPECT_EQ(widget.resolvedWidgetType(), model::ECompanyWidget::stats);

  auto positions = widget.safePositions();
  EXPECT_EQ(values(positions), (QStringList{"1:default 1", "2:own 2", "3:default 3"}));
  EXPECT_EQ(positions[7]->position(), -1);
  EXPECT_EQ(positions[3]->value(), QStringLiteral("default 3"));
  auto replacement = std::make_shared<model::CompanyWidgetPositions>();
  replacement->setPosition(7);
  positions.set(7, replacement);
  EXPECT_EQ(positions.size(), 3u);
  replacement->setPosition(3);
  positions.set(3, replacement);
  EXPECT_EQ(positions[3], replacement);
}

TEST_F(CompanyPageWidgets, WidgetsWithoutAKnownType) {
  model::CompanyWidget untyped;
  addOwn(untyped, 1, "own");
  EXPECT_EQ(untyped.widgetTypeOrNull(), nullptr);
  EXPECT_EQ(untyped.resolvedWidgetType(), std::nullopt);
  EXPECT_TRUE(untyped.safePositions().empty());

  model::CompanyWidget uncached;
  uncached.setWidgetTypeId(QStringLiteral("9a1d7c3e-0000-4000-8000-000000000001"));
  EXPECT_EQ(uncached.widgetTypeOrNull(), nullptr);

  const auto odd = cachedType("Stats", {1});
  EXPECT_EQ(odd->widgetTypeOrNull(), std::nullopt);
  EXPECT_EQ(odd->widgetType(), model::ECompanyWidget::main);
  EXPECT_EQ(model::tryParseCompanyWidget("  "), std::nullopt);
  EXPECT_EQ(model::tryParseCompanyWidget("streamingPlatforms"),
            model::ECompanyWidget::streamingPlatforms);
}

TEST_F(CompanyPageWidgets, SafeListLengthAndOwnersKind) {
  auto list = model::toSafeListPositions({std::make_shared<model::CompanyWidgetPositions>(),
                                          std::make_shared<model::CompanyWidgetPositions>()});
  list.setLength(4);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.rows()[3]->position(), -1);
  list.setLength(1);
  EXPECT_EQ(list.size(), 1u);

  const auto type = cachedType("partners", {1});
  const auto defaults = type->defaultPositions();
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_EQ(defaults[0]->state(), zym::ZymDataItemState::create);
  EXPECT_FALSE(defaults[0]->isEmpty());

  model::CompanyWidgetPositions typeRow;
  typeRow.setOwner(type);
  EXPECT_EQ(typeRow.widgetType(), model::ECompanyWidget::partners);
  auto widget = std::make_shared<model::CompanyWidget>();
  widget->newRecord();
  widget->setWidgetTypeId(kType);
  model::CompanyWidgetPositions widgetRow;
  widgetRow.setOwner(widget);
  EXPECT_EQ(widgetRow.widgetType(), model::ECompanyWidget::partners);
  model::CompanyWidgetPositions orphan;
  EXPECT_EQ(orphan.widgetType(), std::nullopt);
}

}  // namespace
