#include "l10n/language_code.h"

#include <array>
#include <utility>

namespace l10n {

namespace {

// Deprecated two-letter language subtags and their preferred values; the same table as the
// enumeration names use.
constexpr std::array<std::pair<const char*, const char*>, 5> kDeprecatedLanguages{
    {{"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}}};

QString preferred(QString code) {
  for (const auto& [deprecated, replacement] : kDeprecatedLanguages) {
    if (code == QLatin1String(deprecated)) return QString::fromLatin1(replacement);
  }
  return code;
}

}  // namespace

QString languageCode(const QLocale& locale) {
  return preferred(QLocale::languageToCode(locale.language()));
}

QString languageCode(const QString& localeName) {
  return preferred(localeName.trimmed()
                       .section(QLatin1Char('_'), 0, 0)
                       .section(QLatin1Char('-'), 0, 0)
                       .toLower());
}

bool isSupported(const QLocale& locale) {
  const QString code = languageCode(locale);
  return code == u"en" || code == u"ms" || code == u"ru" || code == u"th";
}

}  // namespace l10n
