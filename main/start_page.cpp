#include "main/start_page.h"

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/requests/zym_data_request.h"
#include "model/data_controller/data_controller.h"
#include "model/tournament.h"
#include "model/user_item.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zelvaro_main {
namespace {

// The first screen lists at most this many tournament names.
constexpr int kListedTournaments = 20;

QLabel* titleLabel(QWidget* parent) {
  auto* title = new QLabel(QStringLiteral("ZELVARO"), parent);
  title->setObjectName(QStringLiteral("startTitle"));
  title->setAlignment(Qt::AlignCenter);
  QFont font = title->font();
  font.setPointSize(32);
  font.setBold(true);
  title->setFont(font);
  return title;
}

void paintDark(QWidget* page) {
  page->setAutoFillBackground(true);
  QPalette colours = page->palette();
  colours.setColor(QPalette::Window, QColor(0x1C, 0x1B, 0x1F));
  colours.setColor(QPalette::WindowText, Qt::white);
  page->setPalette(colours);
}

}  // namespace

QStringList startSummaryLines(const StartSummary& summary) {
  QStringList lines;
  lines << (summary.signedIn ? QStringLiteral("Signed in as %1").arg(summary.userEmail)
                             : QStringLiteral("Not signed in (guest session)"));
  lines << QStringLiteral("Tournaments on the server: %1").arg(summary.tournamentCount);
  for (const QString& name : summary.tournamentNames) {
    lines << QStringLiteral("• ") + name;
  }
  lines << QStringLiteral("Start screen: %1 (its full screen is not built yet)").arg(summary.route);
  return lines;
}

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
  paintDark(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titleLabel(this), 0, Qt::AlignCenter);
}

StartPage::StartPage(QString route, model::DataController* controller, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("start-page"));
  paintDark(this);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(titleLabel(this), 0, Qt::AlignCenter);
  body_ = new QLabel(QStringLiteral("Loading…"), this);
  body_->setObjectName(QStringLiteral("start-summary"));
  body_->setAlignment(Qt::AlignCenter);
  body_->setWordWrap(true);
  layout->addWidget(body_, 0, Qt::AlignCenter);
  layout->addStretch(1);
  bool signedIn = false;
  QString email;
  if (controller != nullptr && controller->provider() && !controller->provider()->isAnonymous() &&
      controller->currentUser() && model::holdsId(controller->currentUser()->id())) {
    signedIn = true;
    email = controller->currentUser()->email();
  }
  runtime::fireAndForget(load(std::move(route), signedIn, std::move(email)));
}

QStringList StartPage::visibleLines() const {
  return body_ == nullptr ? QStringList() : body_->text().split(QLatin1Char('\n'));
}

QCoro::Task<> StartPage::load(QString route, bool signedIn, QString email) {
  const std::weak_ptr<bool> alive = alive_;
  StartSummary summary{route, signedIn, email, 0, {}};
  QStringList lines;
  try {
    zym::ZymDataRequest request = zym::ZymDataRequest::of<model::Tournament>();
    zym::ZymDataRequestParams params;
    params.setCount(kListedTournaments);
    zym::ZymRequestItemsOptions options;
    options.autoRepeatCount = 3;
    options.loadReference = QStringList();
    auto requestItemsTask = request.requestItems(params, options);
    const zym::ZymRecordList items = co_await std::move(requestItemsTask);
    if (!alive.lock()) co_return;
    for (const auto& item : items) {
      if (const auto tournament = std::dynamic_pointer_cast<model::Tournament>(item)) {
        summary.tournamentNames << tournament->displayName();
      }
    }
    summary.tournamentCount =
        request.totalCount().value_or(static_cast<qint64>(summary.tournamentNames.size()));
    lines = startSummaryLines(summary);
  } catch (...) {
    if (!alive.lock()) co_return;
    lines = startSummaryLines(summary);
    lines[1] = QStringLiteral("The tournaments could not be read: %1")
                   .arg(runtime::exceptionMessage(std::current_exception()));
  }
  show(lines);
}

void StartPage::show(const QStringList& lines) {
  body_->setText(lines.join(QLatin1Char('\n')));
  runtime::debugPrint(QStringLiteral("[StartPage] shown: ") + lines.join(QStringLiteral(" | ")));
  emit loaded();
}

}  // namespace zelvaro_main
