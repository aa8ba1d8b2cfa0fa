#pragma once

#include "observability/boot_stages.h"

#include <QDialog>
#include <QLocale>
#include <QWidget>

class QVBoxLayout;

namespace splash {

// Draws the boot stage machine's view under the splash logo: the current stage with a
// spinner while all goes well, a recovery card (cause, automatic-retry countdown, Retry,
// Open saved data, Diagnostics) when the start failed or stalled, nothing once finished.
// Rebuilt whenever the view changes.
class BootStatusPanel final : public QWidget {
  Q_OBJECT

 public:
  BootStatusPanel(observability::BootStages& stages, QLocale locale, QWidget* parent = nullptr);

 private:
  void rebuild();

  observability::BootStages& stages_;
  QLocale locale_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
};

// Opens the diagnostics dialog with the report as it is now (not modal to the event loop:
// the dialog is returned open and deletes itself when closed).
QDialog* showBootDiagnostics(QWidget* context, const observability::BootStages& stages,
                             const QLocale& locale);

}  // namespace splash
