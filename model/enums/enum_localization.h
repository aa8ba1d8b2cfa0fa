#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

// The localisation through which enumeration names are read. A leading underscore cannot name
// a namespace at global scope in C++, so this is `enum_localization` rather than
// `_enum_localization`.
namespace enum_localization {

// Stands for the class of the current localisation object, which alone decides the language
// of enumeration names: Thai, Russian, Malay, and English for anything else.
enum class EnumLanguage { english, malay, russian, thai };
inline constexpr std::size_t kEnumLanguageCount = 4;

// What the names need from the route manager; the navigation shell installs it once the
// application root exists.
struct LocalizationSource {
  // The localisation of the navigation context; none when there is no context yet or the
  // context has no localisations above it.
  std::function<std::optional<EnumLanguage>()> contextLocalization;
  // The locale the application root set ("en_US", "th", ...), none when it set none.
  std::function<std::optional<QString>()> rootLocale;
};

// Replaces the source; an empty source behaves as "no context, no locale".
void setLocalizationSource(LocalizationSource source);

// The language of enumeration names at this moment: the context's localisation, else the one
// built for the root locale passed through supportedLocale().
[[nodiscard]] EnumLanguage enumTran();

// The locale names are looked up for without a navigation context: the given locale unchanged
// when its language is English, Malay, Russian or Thai (deprecated language subtags replaced by
// their preferred ones first), otherwise "ru".
[[nodiscard]] QString supportedLocale(const std::optional<QString>& locale);

// The localisation built for a supported locale (its language code decides).
[[nodiscard]] EnumLanguage lookupLanguage(const QString& locale);

// The four names of one enumeration value, UTF-8.
struct EnumNames {
  const char* english;
  const char* malay;
  const char* russian;
  const char* thai;
};

// The name in the language of enumTran() at this moment.
[[nodiscard]] QString nameOf(const EnumNames& names);
// The name in a given language.
[[nodiscard]] QString nameOf(const EnumNames& names, EnumLanguage language);

}  // namespace enum_localization
