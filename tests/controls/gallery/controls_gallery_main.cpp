// The shared controls in their states, for looking at them by eye (not shipped).
//   controls_gallery [--language en|ms|ru|th] [--grab picture.png]
#include "tests/controls/gallery/controls_gallery_view.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScrollArea>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QCommandLineParser options;
  options.addHelpOption();
  const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("Language code."),
                                    QStringLiteral("code"), QStringLiteral("en"));
  const QCommandLineOption grab(QStringLiteral("grab"),
                                QStringLiteral("Save a picture of the page and quit."),
                                QStringLiteral("file"));
  options.addOption(language);
  options.addOption(grab);
  options.process(application);

  auto* gallery = new zym::ControlsGalleryView;
  gallery->setLanguage(options.value(language));
  if (options.isSet(grab)) {
    gallery->resize(720, gallery->sizeHint().height());
    gallery->show();
    QApplication::processEvents();
    const bool saved = gallery->grab().save(options.value(grab));
    delete gallery;
    return saved ? 0 : 1;
  }
  QScrollArea window;
  window.setWidgetResizable(true);
  window.setWidget(gallery);
  window.resize(720, 900);
  window.show();
  return QApplication::exec();
}
