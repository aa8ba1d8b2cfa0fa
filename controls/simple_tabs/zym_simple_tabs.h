#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zym {

class ZymSimpleTabsController;

// The resolved look of the tab bar.
struct ZymSimpleTabsStyleMain final {
  QFont currentFont;
  QColor currentText;
  QFont otherFont;
  QColor otherText;
  QColor barBackground;
  QColor currentBackground;
  int currentRadius = 6;
  int tabPadding = 4;
};

// Optional look values; unset ones come from the theme options.
struct ZymSimpleTabsStyle final {
  std::optional<QColor> currentText = std::nullopt;        // white
  std::optional<QColor> otherText = std::nullopt;          // colorGrey
  std::optional<QColor> barBackground = std::nullopt;      // colorSecondary
  std::optional<QColor> currentBackground = std::nullopt;  // colorBase

  [[nodiscard]] ZymSimpleTabsStyleMain style() const;
};

// One tab: its name (identity and title), its content, and an action run when it is tapped.
class ZymSimpleTabsTab {
 public:
  ZymSimpleTabsTab(QString name, std::function<QWidget*()> content,
                   std::function<void(ZymSimpleTabsTab&)> onTap = {});
  virtual ~ZymSimpleTabsTab() = default;

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] QWidget* makeContent() const { return content_ ? content_() : nullptr; }

  // The tab's cell in the bar; subclasses draw their own.
  [[nodiscard]] virtual QWidget* builder(const ZymSimpleTabsStyleMain& style,
                                         ZymSimpleTabsController& controller);
  // Makes this tab current, then runs onTap.
  void onTabTap(ZymSimpleTabsController& controller);

 private:
  QString name_;
  std::function<QWidget*()> content_;
  std::function<void(ZymSimpleTabsTab&)> onTap_;
};

// The tabs and the current one. Needs at least one tab; an unknown name selects the first.
class ZymSimpleTabsController final : public QObject {
  Q_OBJECT

 public:
  explicit ZymSimpleTabsController(std::vector<std::shared_ptr<ZymSimpleTabsTab>> tabs,
                                   const std::optional<QString>& initTabName = std::nullopt,
                                   QObject* parent = nullptr);

  [[nodiscard]] const std::vector<std::shared_ptr<ZymSimpleTabsTab>>& tabs() const { return tabs_; }
  [[nodiscard]] ZymSimpleTabsTab& currentTab() const { return *current_; }
  // Notifies only when the tab changes.
  void setCurrentTab(ZymSimpleTabsTab& tab);
  void setCurrentTabName(const QString& name);

  // A view that shows the current tab's content and follows the controller.
  [[nodiscard]] QWidget* getTabContent(QWidget* parent = nullptr);

 signals:
  void changed();

 private:
  std::vector<std::shared_ptr<ZymSimpleTabsTab>> tabs_;
  ZymSimpleTabsTab* current_;
};

// The bar of equal-width tabs.
class ZymSimpleTabs final : public QWidget {
  Q_OBJECT

 public:
  ZymSimpleTabs(ZymSimpleTabsController& controller, int height = 40, int radius = 10,
                ZymSimpleTabsStyle style = {}, QWidget* parent = nullptr);

 private:
  void rebuild();

  QPointer<ZymSimpleTabsController> controller_;
  ZymSimpleTabsStyleMain style_;
  int radius_;
};

}  // namespace zym
