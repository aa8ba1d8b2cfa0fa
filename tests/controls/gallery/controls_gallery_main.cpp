// The shared controls in their states, for looking at them by eye (not shipped).
#include "tests/controls/gallery/controls_gallery_view.h"

#include <QApplication>
#include <QScrollArea>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QScrollArea window;
  window.setWidgetResizable(true);
  window.setWidget(new zym::ControlsGalleryView);
  window.resize(720, 900);
  window.show();
  return QApplication::exec();
}
