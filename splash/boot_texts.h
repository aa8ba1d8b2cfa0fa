#pragma once

#include "observability/boot_stages.h"

#include <QLocale>
#include <QString>

namespace splash {

// The texts of the splash screen, its boot status panel and the diagnostics dialog.
enum class SplashText {
  testConnection,
  newServer,
  retrying,
  startNotFinished,
  cannotReachServer,
  stagePrefix,
  restartRequired,
  restartHint,
  openSavedData,
  diagnostics,
  reportNote,
  copy,
  share,
  close,
  copied,
  retry,
};

// From the text catalogue: Thai, Russian and Malay for those languages, English for every
// other.
[[nodiscard]] QString splashText(const QLocale& locale, SplashText text);
[[nodiscard]] QString bootStageLabel(const QLocale& locale, observability::BootStage stage);
// The cause of a failure by its kind; for `unknown` by its trigger.
[[nodiscard]] QString bootFailureReason(const QLocale& locale,
                                        const observability::BootFailure& failure);
// "Retrying automatically in <seconds> s" in the locale's words.
[[nodiscard]] QString autoRetryCountdown(const QLocale& locale, qint64 seconds);

}  // namespace splash
