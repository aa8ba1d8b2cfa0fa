#include "splash/boot_status_panel.h"

#include "platform/routing/navigator.h"
#include "platform/routing/snack_bar_service.h"
#include "platform/runtime/debug_print.h"
#include "splash/boot_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantAnimation>

#include <cmath>

namespace splash {
namespace {

using observability::BootFailure;
using observability::BootFailureTrigger;
using observability::BootStage;
using observability::BootStages;
using observability::BootView;

QLabel* centredLabel(const QString& text, int pixelSize, QWidget* parent, double opacity = 1.0) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  label->setFont(font);
  if (opacity < 1.0) {
    QPalette colours = label->palette();
    QColor text = colours.color(QPalette::WindowText);
    text.setAlphaF(static_cast<float>(opacity));
    colours.setColor(QPalette::WindowText, text);
    label->setPalette(colours);
  }
  return label;
}

// The circular progress indicator: an arc that turns.
class BootSpinner final : public QWidget {
 public:
  explicit BootSpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(20, 20);
    auto* turn = new QVariantAnimation(this);
    turn->setStartValue(0);
    turn->setEndValue(360);
    turn->setDuration(1000);
    turn->setLoopCount(-1);
    connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      angle_ = value.toInt();
      update();
    });
    turn->start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawArc(QRectF(1, 1, 18, 18), -angle_ * 16, 270 * 16);
  }

 private:
  int angle_ = 0;
};

// The stage with its spinner, and the retrying note.
class StageLine final : public QWidget {
 public:
  StageLine(const BootView& view, const QLocale& locale, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 15);
    layout->setSpacing(0);
    if (view.stage != BootStage::permissions) {
      auto* spinner = new BootSpinner(this);
      spinner->setObjectName(QStringLiteral("boot-progress"));
      layout->addWidget(spinner, 0, Qt::AlignHCenter);
      layout->addSpacing(8);
    }
    auto* label = centredLabel(bootStageLabel(locale, view.stage), 16, this);
    label->setObjectName(QStringLiteral("boot-stage-label"));
    layout->addWidget(label);
    if (view.retrying) {
      layout->addSpacing(8);
      auto* retrying = centredLabel(splashText(locale, SplashText::retrying), 12, this, 0.7);
      retrying->setObjectName(QStringLiteral("boot-retrying"));
      layout->addWidget(retrying);
    }
  }
};

// The countdown to the automatic retry, redrawn every second from the machine's clock.
class AutoRetryLine final : public QLabel {
 public:
  AutoRetryLine(QDateTime due, BootStages& stages, QLocale locale, QWidget* parent)
      : QLabel(parent), due_(std::move(due)), stages_(stages), locale_(std::move(locale)) {
    setObjectName(QStringLiteral("boot-auto-retry"));
    setAlignment(Qt::AlignCenter);
    tick();
  }

 private:
  void tick() {
    const qint64 leftMs = stages_.clock().now().msecsTo(due_);
    const qint64 seconds =
        leftMs <= 0 ? 0 : static_cast<qint64>(std::ceil(static_cast<double>(leftMs) / 1000.0));
    setText(autoRetryCountdown(locale_, seconds));
    // The timer ends with the line.
    timer_ = stages_.clock().schedule(std::chrono::seconds(1), [this] { tick(); });
  }

  QDateTime due_;
  BootStages& stages_;
  QLocale locale_;
  std::unique_ptr<observability::BootTimer> timer_;
};

class RecoveryCard final : public QWidget {
 public:
  RecoveryCard(BootStages& stages, const BootView& view, const BootFailure& failure,
               const QLocale& locale, QWidget* parent)
      : QWidget(parent) {
    setObjectName(QStringLiteral("boot-recovery"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 24);
    layout->setSpacing(0);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addSpacing(8);

    const bool stillTrying =
        observability::isNetworkFailureKind(failure.kind) &&
        (view.autoRetryAt.has_value() || failure.trigger == BootFailureTrigger::timeout);
    auto* title = centredLabel(splashText(locale, stillTrying ? SplashText::cannotReachServer
                                                              : SplashText::startNotFinished),
                               18, this);
    title->setObjectName(QStringLiteral("boot-title"));
    layout->addWidget(title);
    layout->addSpacing(6);
    auto* reason = centredLabel(bootFailureReason(locale, failure), 12, this);
    reason->setObjectName(QStringLiteral("boot-reason"));
    layout->addWidget(reason);
    layout->addSpacing(4);
    auto* stage = centredLabel(
        splashText(locale, SplashText::stagePrefix) + bootStageLabel(locale, failure.stage), 12,
        this);
    stage->setObjectName(QStringLiteral("boot-failure-stage"));
    layout->addWidget(stage);

    if (failure.restartRequired) {
      layout->addSpacing(8);
      auto* restart = centredLabel(splashText(locale, SplashText::restartRequired), 12, this);
      restart->setObjectName(QStringLiteral("boot-restart-required"));
      layout->addWidget(restart);
    } else if (failure.beforeConnect && failure.trigger == BootFailureTrigger::timeout) {
      layout->addSpacing(8);
      auto* hint = centredLabel(splashText(locale, SplashText::restartHint), 12, this);
      hint->setObjectName(QStringLiteral("boot-restart-hint"));
      layout->addWidget(hint);
    }
    QString countdown;
    if (view.autoRetryAt) {
      layout->addSpacing(8);
      auto* line = new AutoRetryLine(*view.autoRetryAt, stages, locale, this);
      countdown = line->text();
      layout->addWidget(line);
    }
    layout->addSpacing(16);
    // The log says what the card shows, for a start that is followed from its output.
    runtime::debugPrint(
        QStringLiteral("[splash] failure card: %1 | %2%3")
            .arg(title->text(), reason->text(),
                 countdown.isEmpty() ? QString() : QStringLiteral(" | ") + countdown));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    if (!failure.restartRequired) {
      auto* retry = new QPushButton(splashText(locale, SplashText::retry), this);
      retry->setObjectName(QStringLiteral("boot-retry"));
      retry->setDefault(true);
      QObject::connect(retry, &QPushButton::clicked, this, [&stages] { stages.retry(); });
      buttons->addWidget(retry);
    }
    if (view.canContinueOffline) {
      auto* offline = new QPushButton(splashText(locale, SplashText::openSavedData), this);
      offline->setObjectName(QStringLiteral("boot-offline"));
      QObject::connect(offline, &QPushButton::clicked, this,
                       [&stages] { stages.continueOffline(); });
      buttons->addWidget(offline);
    }
    auto* diagnostics = new QPushButton(splashText(locale, SplashText::diagnostics), this);
    diagnostics->setObjectName(QStringLiteral("boot-diagnostics"));
    diagnostics->setFlat(true);
    // A flat button shows the page behind it: its text takes the page's text colour.
    QPalette flat = diagnostics->palette();
    flat.setColor(QPalette::ButtonText, palette().color(QPalette::WindowText));
    diagnostics->setPalette(flat);
    QObject::connect(diagnostics, &QPushButton::clicked, this,
                     [this, &stages, locale] { showBootDiagnostics(this, stages, locale); });
    buttons->addWidget(diagnostics);
    buttons->addStretch();
    layout->addLayout(buttons);
  }
};

routing::SnackBarService& snackBars() {
  static auto* service = new routing::SnackBarService();
  return *service;
}

}  // namespace

BootStatusPanel::BootStatusPanel(BootStages& stages, QLocale locale, QWidget* parent)
    : QWidget(parent), stages_(stages), locale_(std::move(locale)), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  stages_.view().subscribe(this, [this](const BootView&) { rebuild(); });
  rebuild();
}

void BootStatusPanel::rebuild() {
  if (content_ != nullptr) {
    layout_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  const BootView& view = stages_.current();
  if (view.finished) {
    return;
  }
  if (!view.failure) {
    content_ = new StageLine(view, locale_, this);
  } else {
    content_ = new RecoveryCard(stages_, view, *view.failure, locale_, this);
  }
  layout_->addWidget(content_);
}

QDialog* showBootDiagnostics(QWidget* context, const BootStages& stages, const QLocale& locale) {
  const QString report = stages.diagnosticsReport();
  auto* dialog = new QDialog(context ? context->window() : nullptr);
  dialog->setObjectName(QStringLiteral("boot-diagnostics-dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(splashText(locale, SplashText::diagnostics));
  auto* layout = new QVBoxLayout(dialog);
  auto* note = new QLabel(splashText(locale, SplashText::reportNote), dialog);
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addSpacing(12);
  auto* text = new QPlainTextEdit(report, dialog);
  text->setObjectName(QStringLiteral("boot-report"));
  text->setReadOnly(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(12);
  text->setFont(mono);
  layout->addWidget(text);

  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton(splashText(locale, SplashText::copy), dialog);
  copy->setObjectName(QStringLiteral("boot-report-copy"));
  auto* share = new QPushButton(splashText(locale, SplashText::share), dialog);
  share->setObjectName(QStringLiteral("boot-report-share"));
  auto* close = new QPushButton(splashText(locale, SplashText::close), dialog);
  close->setObjectName(QStringLiteral("boot-report-close"));
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(share);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  const QPointer<QDialog> shown(dialog);
  QObject::connect(copy, &QPushButton::clicked, dialog, [report, shown, locale] {
    QGuiApplication::clipboard()->setText(report);
    if (shown && shown->isVisible() && routing::Navigator::active() != nullptr) {
      snackBars().show({QString(), splashText(locale, SplashText::copied)});
    }
  });
  QObject::connect(share, &QPushButton::clicked, dialog, [report, locale] {
    // The desktop's way to hand a text on: a new message in the mail program.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), splashText(locale, SplashText::diagnostics));
    query.addQueryItem(QStringLiteral("body"), report);
    QUrl mail(QStringLiteral("mailto:"));
    mail.setQuery(query);
    QDesktopServices::openUrl(mail);
  });
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
  dialog->resize(520, 420);
  dialog->open();
  return dialog;
}

}  // namespace splash
