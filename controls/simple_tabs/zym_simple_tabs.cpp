#include "controls/simple_tabs/zym_simple_tabs.h"

#include "controls/control_options.h"
#include "controls/zym_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedLayout>

#include <stdexcept>

namespace zym {
namespace {

// A label that runs an action when clicked.
class TabCell final : public QLabel {
 public:
  TabCell(const QString& text, std::function<void()> onClick)
      : QLabel(text), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

QFont font14() {
  QFont font;
  font.setPixelSize(14);
  return font;
}

}  // namespace

ZymSimpleTabsStyleMain ZymSimpleTabsStyle::style() const {
  const ControlOptions& theme = zymtheme();
  return {font14(),
          currentText.value_or(QColor(Qt::white)),
          font14(),
          otherText.value_or(theme.colorGrey),
          barBackground.value_or(theme.colorSecondary),
          currentBackground.value_or(theme.colorBase),
          6,
          4};
}

ZymSimpleTabsTab::ZymSimpleTabsTab(QString name, std::function<QWidget*()> content,
                                   std::function<void(ZymSimpleTabsTab&)> onTap)
    : name_(std::move(name)), content_(std::move(content)), onTap_(std::move(onTap)) {}

QWidget* ZymSimpleTabsTab::builder(const ZymSimpleTabsStyleMain& style,
                                   ZymSimpleTabsController& controller) {
  const bool current = &controller.currentTab() == this;
  const QPointer<ZymSimpleTabsController> guard(&controller);
  auto* cell = new TabCell(name_, [this, guard] {
    if (guard) onTabTap(*guard);
  });
  cell->setObjectName(QStringLiteral("zymSimpleTab"));
  cell->setAlignment(Qt::AlignCenter);
  cell->setFont(current ? style.currentFont : style.otherFont);
  cell->setStyleSheet(
      QStringLiteral("QLabel{color:%1;background:%2;border-radius:%3px;margin:%4px;}")
          .arg(colorToCssRgba(current ? style.currentText : style.otherText),
               current ? colorToCssRgba(style.currentBackground) : QStringLiteral("transparent"))
          .arg(style.currentRadius)
          .arg(style.tabPadding));
  return cell;
}

void ZymSimpleTabsTab::onTabTap(ZymSimpleTabsController& controller) {
  controller.setCurrentTab(*this);
  if (onTap_) onTap_(*this);
}

ZymSimpleTabsController::ZymSimpleTabsController(
    std::vector<std::shared_ptr<ZymSimpleTabsTab>> tabs, const std::optional<QString>& initTabName,
    QObject* parent)
    : QObject(parent), tabs_(std::move(tabs)) {
  if (tabs_.empty()) throw std::invalid_argument("ZymSimpleTabsController: no tabs");
  current_ = tabs_.front().get();
  if (initTabName) {
    for (const auto& tab : tabs_) {
      if (tab->name() == *initTabName) {
        current_ = tab.get();
        break;
      }
    }
  }
}

void ZymSimpleTabsController::setCurrentTab(ZymSimpleTabsTab& tab) {
  if (&tab == current_) return;
  current_ = &tab;
  emit changed();
}

void ZymSimpleTabsController::setCurrentTabName(const QString& name) {
  ZymSimpleTabsTab* found = tabs_.front().get();
  for (const auto& tab : tabs_) {
    if (tab->name() == name) {
      found = tab.get();
      break;
    }
  }
  setCurrentTab(*found);
}

QWidget* ZymSimpleTabsController::getTabContent(QWidget* parent) {
  auto* area = new QWidget(parent);
  auto* stack = new QStackedLayout(area);
  const auto show = [stack, this] {
    while (stack->count() > 0) {
      QWidget* old = stack->widget(0);
      stack->removeWidget(old);
      old->deleteLater();
    }
    QWidget* content = current_->makeContent();
    stack->addWidget(content ? content : new QWidget);
  };
  show();
  connect(this, &ZymSimpleTabsController::changed, area, show);
  return area;
}

ZymSimpleTabs::ZymSimpleTabs(ZymSimpleTabsController& controller, int height, int radius,
                             ZymSimpleTabsStyle style, QWidget* parent)
    : QWidget(parent), controller_(&controller), style_(style.style()), radius_(radius) {
  setObjectName(QStringLiteral("zymSimpleTabs"));
  setFixedHeight(height);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("QWidget#zymSimpleTabs{background:%1;border-radius:%2px;}")
                    .arg(colorToCssRgba(style_.barBackground))
                    .arg(radius_));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  rebuild();
  connect(&controller, &ZymSimpleTabsController::changed, this, &ZymSimpleTabs::rebuild);
}

void ZymSimpleTabs::rebuild() {
  if (!controller_) return;
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    if (QWidget* old = item->widget()) old->deleteLater();
    delete item;
  }
  for (const auto& tab : controller_->tabs()) row->addWidget(tab->builder(style_, *controller_), 1);
}

}  // namespace zym
