#pragma once

#include <QWidget>

class QComboBox;
class QVBoxLayout;

namespace zym {

// The shared controls in their states on one page, with a language switch: buttons
// (enabled, disabled, each form), progress indicators, the dialog frames shown in place, the
// error display, a notice, and the small views.
class ControlsGalleryView final : public QWidget {
  Q_OBJECT

 public:
  explicit ControlsGalleryView(QWidget* parent = nullptr);

  // Switches the language ("en", "ms", "ru", "th") and rebuilds the page.
  void setLanguage(const QString& code);

 private:
  void rebuild();

  QComboBox* languages_;
  QWidget* page_ = nullptr;
  QVBoxLayout* column_;
};

}  // namespace zym
