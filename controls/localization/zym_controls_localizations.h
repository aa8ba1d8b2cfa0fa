#pragma once

#include "l10n/app_localizations.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>

namespace zym {

// The shared controls' own texts (the catalogue's `controls_` keys). The controls speak
// English and Russian: with the application in Malay or Thai they show English.
// A control reads its texts when it builds, so a language switch shows on the next build.
[[nodiscard]] const l10n::AppLocalizations& tranControls();

// The controls' texts for a locale: English for "en", Russian for "ru" (deprecated language
// codes replaced first); any other language throws l10n::UnsupportedLocaleError.
[[nodiscard]] std::unique_ptr<l10n::AppLocalizations> lookupZymControlsLocalizations(
    const QLocale& locale);

namespace ZymDate {
// True before 1 January 1955 or after 1 January 8000 (local time): the controls treat such
// dates as unset.
[[nodiscard]] bool isEmpty(const QDateTime& date);
// "dd.MM.yyyy"; empty for a date the data framework counts as unset.
[[nodiscard]] QString format(const QDateTime& date, const QString& localeName = {});
}  // namespace ZymDate

}  // namespace zym
