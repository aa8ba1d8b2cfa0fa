#include "main/start_page.h"

#include "data_framework/navigator/zym_navigator.h"
#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/requests/zym_data_request.h"
#include "l10n/app_language.h"
#include "model/data_controller/data_controller.h"
#include "model/tournament.h"
#include "model/user_item.h"
#include "platform/routing/navigator.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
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
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  QStringList lines;
  lines << (summary.signedIn ? texts.start_signed_in_as(summary.userEmail) : texts.start_guest());
  lines << texts.start_tournament_count(static_cast<int>(summary.tournamentCount));
  for (const QString& name : summary.tournamentNames) {
    lines << QStringLiteral("• ") + name;
  }
  lines << texts.start_screen_note(summary.route);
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
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(titleLabel(this), 0, Qt::AlignCenter);
  body_ = new QLabel(l10n::AppLanguage::current().start_loading(), this);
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
  layout->addWidget(accountButton(controller, signedIn), 0, Qt::AlignCenter);
  runtime::fireAndForget(load(std::move(route), signedIn, std::move(email)));
}

QPushButton* StartPage::accountButton(model::DataController* controller, bool signedIn) {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  auto* button = new QPushButton(signedIn ? texts.start_sign_out() : texts.start_sign_in(), this);
  button->setObjectName(QStringLiteral("start-account"));
  button->setEnabled(controller != nullptr);
  QPointer<model::DataController> target(controller);
  connect(button, &QPushButton::clicked, this, [button, target, signedIn] {
    if (!target) return;
    button->setEnabled(false);
    if (signedIn) {
      // Signing out connects anonymously again; the start rules then choose the first screen.
      runtime::fireAndForget(target->signOutAndConnect());
    } else {
      runtime::fireAndForget([]() -> QCoro::Task<> {
        auto push = zym::ZymNavigator::push(QStringLiteral("/login"));
        co_await std::move(push);
      }());
    }
  });
  return button;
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
    lines[1] = l10n::AppLanguage::current().start_read_failed(
        runtime::exceptionMessage(std::current_exception()));
  }
  show(lines);
}

void StartPage::show(const QStringList& lines) {
  body_->setText(lines.join(QLatin1Char('\n')));
  runtime::debugPrint(QStringLiteral("[StartPage] shown: ") + lines.join(QStringLiteral(" | ")));
  emit loaded();
}

}  // namespace zelvaro_main
