#pragma once

#include <QLocale>
#include <QString>

namespace l10n {

// The locale's two- or three-letter language code with deprecated subtags replaced by their
// preferred ones ("in" -> "id", "iw" -> "he", "ji" -> "yi", "jw" -> "jv", "mo" -> "ro"), as
// the enumeration names read it.
[[nodiscard]] QString languageCode(const QLocale& locale);
// The same for a locale written as text ("en_US", "ru-RU", "in").
[[nodiscard]] QString languageCode(const QString& localeName);

// True when the language code is en, ms, ru or th; the country and script play no part.
[[nodiscard]] bool isSupported(const QLocale& locale);

}  // namespace l10n
