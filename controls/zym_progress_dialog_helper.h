#pragma once

#include <QString>

#include <functional>

namespace zym {

// A progress indicator around one server call: made before the call, hidden after it. With
// showing switched off it shows nothing and hide does nothing. The modal dialog itself is
// installed by the screens (installPresenter); until then a shown helper only logs.
class ZymProgressDialogHelper final {
 public:
  // Shows the dialog with the text; gives the function that closes it.
  using Presenter = std::function<std::function<void()>(const QString& text)>;

  explicit ZymProgressDialogHelper(bool show, QString text = {});
  ~ZymProgressDialogHelper();
  ZymProgressDialogHelper(const ZymProgressDialogHelper&) = delete;
  ZymProgressDialogHelper& operator=(const ZymProgressDialogHelper&) = delete;

  // Closes the dialog when it is up; later calls do nothing.
  void hide();
  [[nodiscard]] bool isShown() const { return static_cast<bool>(close_); }

  // Installs the presenter of the application; an empty one removes it. Returns the previous.
  static Presenter installPresenter(Presenter presenter);

 private:
  std::function<void()> close_;
};

}  // namespace zym
