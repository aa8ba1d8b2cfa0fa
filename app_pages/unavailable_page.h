#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace app_pages {

// The words of the placeholder page.
struct UnavailableTexts {
  QString title;
  QString body;
  QString back;
};

[[nodiscard]] UnavailableTexts unavailableTexts();

// Shown by every route whose screen this version of the program does not have: says so
// plainly, names the route, and offers the way back.
class UnavailablePage final : public QWidget {
  Q_OBJECT

 public:
  explicit UnavailablePage(const QString& routeName, QWidget* parent = nullptr);

  [[nodiscard]] QString routeName() const { return routeName_; }
  [[nodiscard]] QPushButton* backButton() const { return back_; }

 private:
  void goBack();

  QString routeName_;
  QPushButton* back_ = nullptr;
};

}  // namespace app_pages
