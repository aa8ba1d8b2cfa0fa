#pragma once

#include <QColor>
#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;

namespace zym {

// The look of the application's own styled button (not used by ZymButton itself).
enum class ZymButtonStyle { dark, light };
[[nodiscard]] QString toString(ZymButtonStyle style);

// Everything a ZymButton is made with. Unset looks come from the theme options.
struct ZymButtonOptions final {
  QString text = {};
  // "plus", "small", "widget"; anything else is the standard form.
  QString style = {};
  QIcon icon = {};
  std::optional<QColor> iconColor = std::nullopt;
  QMargins iconMargin = QMargins(0, 0, 5, 0);
  // The content of the "widget" form; the button takes it.
  QWidget* widget = nullptr;
  std::function<void()> onPressed = {};
  std::function<void()> onTap = {};
  // Runs under the guarded run (progress shown, failures shown); its answer true runs
  // onAfterTapAsync.
  std::function<QCoro::Task<bool>()> onTapAsync = {};
  std::function<void()> onAfterTapAsync = {};
  std::function<void()> onDisabledPressed = {};
  bool disabled = false;
  bool autoWidth = false;
  std::optional<double> width = std::nullopt;
  std::optional<double> height = std::nullopt;
  std::optional<QMargins> margin = std::nullopt;
  QMargins padding = QMargins(10, 2, 10, 2);
  std::optional<double> borderRadius = std::nullopt;
  std::optional<QColor> borderColor = std::nullopt;
  std::optional<QColor> backColor = std::nullopt;
  std::optional<QColor> color = std::nullopt;
  std::optional<double> fontSize = std::nullopt;
  std::optional<int> fontWeight = std::nullopt;
};

// The button of forms, dialogs and toolbars. Every form honours `disabled` (looks half
// transparent and runs only onDisabledPressed) and is inert while its tap runs, so an
// action is never started twice.
class ZymButton final : public QPushButton {
  Q_OBJECT

 public:
  explicit ZymButton(ZymButtonOptions options, QWidget* parent = nullptr);

  void setDisabledState(bool disabled);
  [[nodiscard]] bool isDisabledState() const { return options_.disabled; }
  // True from a tap until its actions (the asynchronous one included) have ended.
  [[nodiscard]] bool isBusy() const { return busy_; }
  [[nodiscard]] const ZymButtonOptions& options() const { return options_; }
  [[nodiscard]] QString labelText() const;
  // The background as drawn now (half transparent while disabled or busy).
  [[nodiscard]] QColor backgroundColor() const { return background_; }

  // The tap shared by all forms: onPressed, onTap, then the asynchronous tap.
  QCoro::Task<> onTapFunction();

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 signals:
  // The tap (and its asynchronous part) has ended.
  void tapFinished();

 private:
  void build();
  void restyle();
  void handleClick();

  ZymButtonOptions options_;
  QLabel* label_ = nullptr;
  QLabel* iconLabel_ = nullptr;
  bool busy_ = false;
  QColor background_;
};

// A round icon without a frame that dims while the pointer is over it. A picture file (SVG)
// given as `svg` is shown instead of the icon.
class ZymIconButton final : public QPushButton {
  Q_OBJECT

 public:
  ZymIconButton(QIcon icon, std::function<void()> onPressed, std::optional<QColor> color = {},
                int size = 24, QWidget* parent = nullptr, const QString& svg = {});

  [[nodiscard]] double opacity() const { return opacity_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon icon_;
  QColor color_;
  int size_;
  double opacity_ = 1.0;
};

// A tappable text, in colorWarning unless given a colour.
class ZymTextButton final : public QPushButton {
  Q_OBJECT

 public:
  ZymTextButton(std::function<void()> onTap, const QString& text, std::optional<QColor> color = {},
                QWidget* parent = nullptr);
};

}  // namespace zym
