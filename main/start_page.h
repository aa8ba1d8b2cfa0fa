#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace model {
class DataController;
}

namespace zelvaro_main {

// What the first screen says about the loaded session: the route the start rules chose, the
// sign-in state and the tournaments the server answered with.
struct StartSummary final {
  QString route;
  bool signedIn = false;
  QString userEmail;
  qint64 tournamentCount = 0;
  QStringList tournamentNames;
};

// The texts the first screen shows for a summary, in order.
[[nodiscard]] QStringList startSummaryLines(const StartSummary& summary);

// The start page: the product name and, as the first screen of a route whose own screen is
// not built yet, what the start loaded from the server (never invented).
class StartPage final : public QWidget {
  Q_OBJECT

 public:
  explicit StartPage(QWidget* parent = nullptr);
  // The first screen for `route`: reads the tournaments from the server and shows them.
  StartPage(QString route, model::DataController* controller, QWidget* parent = nullptr);

  // The texts on screen below the title.
  [[nodiscard]] QStringList visibleLines() const;

 signals:
  // The server's answer is shown (or its failure).
  void loaded();

 private:
  [[nodiscard]] QCoro::Task<> load(QString route, bool signedIn, QString email);
  // "Sign in" opens the sign-in page; "Sign out" ends the session.
  [[nodiscard]] QPushButton* accountButton(model::DataController* controller, bool signedIn);
  void show(const QStringList& lines);

  QLabel* body_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zelvaro_main
