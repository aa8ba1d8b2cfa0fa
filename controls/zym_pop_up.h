#pragma once

#include "platform/routing/result_dialog.h"

#include <QColor>
#include <QEvent>
#include <QIcon>
#include <QMargins>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zym {

class ZymBaseController;

// A check run just before a pop-up confirms; one that throws keeps the pop-up open. The
// pointer is the check's identity: registering the same one twice keeps one entry.
using ZymBeforeConfirmCheck = std::shared_ptr<const std::function<void()>>;

struct ZymPopUpOptions final {
  QString title = {};
  QString title2 = {};
  std::optional<QString> text = std::nullopt;
  std::optional<QString> hint = std::nullopt;
  QMargins margin = QMargins(10, 10, 10, 10);
  std::function<void()> onCancel = {};
  std::function<void()> onConfirm = {};
  bool popOnConfirm = true;
  std::function<std::vector<QWidget*>()> getContent = {};
  QWidget* contentTop = nullptr;  // wins over getContent
  std::vector<QWidget*> contentSecondary = {};
  QWidget* contentBottom = nullptr;
  std::optional<int> height = std::nullopt;
  std::optional<int> maxheight = std::nullopt;
  std::optional<int> width = std::nullopt;
  bool hideBackButton = false;
  bool hideCheckButton = false;
  bool showCloseButton = false;
  bool disableScroll = false;
  std::optional<QIcon> customIcon = std::nullopt;
  std::function<void()> customIconOnTap = {};
  // Unset: colorText and colorMainText of the theme options.
  std::optional<QColor> textColor = std::nullopt;
  std::optional<QColor> titleColor = std::nullopt;
};

// The modal frame of the shared controls: a header (back, title, confirm or close) over the
// content. Content inside can confirm it and register checks that run before it confirms.
// It finishes with `false` from the back button and with no value when confirmed or closed.
class ZymPopUp : public routing::ResultDialog {
  Q_OBJECT

 public:
  explicit ZymPopUp(ZymPopUpOptions options, QWidget* parent = nullptr);

  // Adds the check to the nearest pop-up around `inside`; the returned action removes it
  // again. Nothing (an empty action) outside any pop-up.
  static std::function<void()> registerBeforeConfirm(QWidget* inside, ZymBeforeConfirmCheck check);
  // Confirms the nearest pop-up around `inside` as its confirm button would; false when
  // there is none or it has no onConfirm. A throwing check's exception reaches the caller.
  static bool confirmOf(QWidget* inside);
  // The confirm button stays active whatever the flag; kept for the pickers that call it.
  static void setConfirmEnabled(QWidget* inside, bool enabled);
  [[nodiscard]] static ZymPopUp* of(QWidget* inside);
  // Sent to every widget of the content once the frame is built, so that content can
  // register its checks (it may have been parented before the frame existed).
  [[nodiscard]] static QEvent::Type attachedEventType();

  [[nodiscard]] bool confirm();
  [[nodiscard]] QToolButton* backButton() const { return back_; }
  [[nodiscard]] QToolButton* rightButton() const { return right_; }
  [[nodiscard]] QLabel* titleLabel() const { return title_; }
  [[nodiscard]] QWidget* box() const { return box_; }
  [[nodiscard]] std::size_t beforeConfirmCount() const { return checks_.size(); }

 public slots:
  void reject() override;

 private:
  void pressBack();
  void pressRight();

  ZymPopUpOptions options_;
  std::vector<ZymBeforeConfirmCheck> checks_;
  QWidget* box_ = nullptr;
  QToolButton* back_ = nullptr;
  QToolButton* right_ = nullptr;
  QLabel* title_ = nullptr;
};

}  // namespace zym
