#include "model/enums/enum_localization.h"

#include "l10n/language_code.h"

#include <QStringView>

#include <array>
#include <optional>
#include <utility>

namespace enum_localization {

namespace {

LocalizationSource& source() {
  static LocalizationSource current;
  return current;
}

constexpr std::array<const char*, 4> kSupportedLanguages{"en", "ms", "ru", "th"};

// The supported language a locale names, none for any other; reads the text in place, since
// enumTran runs on every read of an enumeration value. The same answer as
// lookupLanguage(supportedLocale(locale)) where that gives a supported locale's language:
// no deprecated subtag is, or stands for, a supported language.
std::optional<EnumLanguage> supportedLanguageOf(QStringView locale) {
  qsizetype end = 0;
  while (end < locale.size() && locale[end] != u'_' && locale[end] != u'-') ++end;
  const QStringView code = locale.first(end);
  constexpr std::array<std::pair<const char*, EnumLanguage>, 4> kLanguages{
      {{"en", EnumLanguage::english},
       {"ms", EnumLanguage::malay},
       {"ru", EnumLanguage::russian},
       {"th", EnumLanguage::thai}}};
  if (code.size() != 2) return std::nullopt;
  for (const auto& [name, language] : kLanguages) {
    if (code[0].toLower() == QLatin1Char(name[0]) && code[1].toLower() == QLatin1Char(name[1])) {
      return language;
    }
  }
  return std::nullopt;
}

}  // namespace

void setLocalizationSource(LocalizationSource source) {
  enum_localization::source() = std::move(source);
}

QString supportedLocale(const std::optional<QString>& locale) {
  if (locale) {
    const QString code = l10n::languageCode(*locale);
    for (const char* supported : kSupportedLanguages) {
      if (code == QLatin1String(supported)) return *locale;
    }
  }
  return QStringLiteral("ru");
}

EnumLanguage lookupLanguage(const QString& locale) {
  const QString code = l10n::languageCode(locale);
  if (code == QLatin1String("th")) return EnumLanguage::thai;
  if (code == QLatin1String("ru")) return EnumLanguage::russian;
  if (code == QLatin1String("ms")) return EnumLanguage::malay;
  return EnumLanguage::english;
}

QString nameOf(const EnumNames& names, EnumLanguage language) {
  switch (language) {
    case EnumLanguage::thai:
      return QString::fromUtf8(names.thai);
    case EnumLanguage::russian:
      return QString::fromUtf8(names.russian);
    case EnumLanguage::malay:
      return QString::fromUtf8(names.malay);
    case EnumLanguage::english:
      break;
  }
  return QString::fromUtf8(names.english);
}

QString nameOf(const EnumNames& names) { return nameOf(names, enumTran()); }

EnumLanguage enumTran() {
  const LocalizationSource& current = source();
  if (current.contextLocalization) {
    if (const std::optional<EnumLanguage> language = current.contextLocalization())
      return *language;
  }
  if (current.rootLocale) {
    if (const std::optional<QString> locale = current.rootLocale()) {
      return supportedLanguageOf(*locale).value_or(EnumLanguage::russian);
    }
  }
  return EnumLanguage::russian;  // what supportedLocale gives without a locale
}

}  // namespace enum_localization
