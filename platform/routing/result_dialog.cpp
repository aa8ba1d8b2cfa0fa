#include "platform/routing/result_dialog.h"

namespace routing {

ResultDialog::ResultDialog(QWidget* parent) : QDialog(parent) {}

void ResultDialog::finishWith(QVariant value) {
  value_ = std::move(value);
  accept();
}

}  // namespace routing
