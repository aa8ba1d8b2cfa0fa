#pragma once

#include <QString>
#include <QStringView>

namespace l10n {

// The forms a counted text may define; other is always defined.
enum class PluralForm : unsigned char { zero, one, few, many, other };

inline constexpr unsigned kPluralZero = 1u << 0;
inline constexpr unsigned kPluralOne = 1u << 1;
inline constexpr unsigned kPluralFew = 1u << 2;
inline constexpr unsigned kPluralMany = 1u << 3;
inline constexpr unsigned kPluralOther = 1u << 4;

// The CLDR category of an integer count: English one/other, Russian one/few/many, Malay,
// Thai and every other language other. Negative counts are read by their magnitude.
[[nodiscard]] PluralForm pluralCategory(QStringView localeName, qint64 count);

// The form a counted text shows: an exact 0 or 1 takes the zero or one form when the text
// defines it (so Malay and Thai still say "1 day" where they have a one form), otherwise the
// language's category, and other when the text lacks that category.
[[nodiscard]] PluralForm choosePluralForm(QStringView localeName, qint64 count,
                                          unsigned definedForms);

// A select case matches its key exactly (case-sensitive); anything else falls to other.
[[nodiscard]] inline bool selects(const QString& value, QStringView caseKey) {
  return value == caseKey;
}

}  // namespace l10n
