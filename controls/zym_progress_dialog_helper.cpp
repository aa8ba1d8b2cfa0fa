#include "controls/zym_progress_dialog_helper.h"

#include <utility>

namespace zym {
namespace {

ZymProgressDialogHelper::Presenter& presenter() {
  static ZymProgressDialogHelper::Presenter installed;
  return installed;
}

}  // namespace

ZymProgressDialogHelper::ZymProgressDialogHelper(bool show, QString text) {
  if (!show) return;
  if (presenter()) {
    close_ = presenter()(text);
  }
  if (!close_) {
    // Shown without a dialog: still counts as shown until hidden.
    close_ = [] {};
  }
}

ZymProgressDialogHelper::~ZymProgressDialogHelper() { hide(); }

void ZymProgressDialogHelper::hide() {
  if (!close_) return;
  auto close = std::exchange(close_, nullptr);
  close();
}

ZymProgressDialogHelper::Presenter ZymProgressDialogHelper::installPresenter(Presenter installed) {
  return std::exchange(presenter(), std::move(installed));
}

}  // namespace zym
