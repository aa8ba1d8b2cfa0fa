#include "l10n/plural_rules.h"

namespace l10n {

namespace {

bool defines(unsigned definedForms, PluralForm form) {
  return (definedForms & (1u << static_cast<unsigned>(form))) != 0;
}

}  // namespace

PluralForm pluralCategory(QStringView localeName, qint64 count) {
  // Unsigned, so that the smallest qint64 has a magnitude too.
  const quint64 n = count < 0 ? 0 - static_cast<quint64>(count) : static_cast<quint64>(count);
  if (localeName == u"en") return n == 1 ? PluralForm::one : PluralForm::other;
  if (localeName == u"ru") {
    const quint64 last = n % 10;
    const quint64 lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return PluralForm::one;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::few;
    return PluralForm::many;
  }
  return PluralForm::other;
}

PluralForm choosePluralForm(QStringView localeName, qint64 count, unsigned definedForms) {
  if (count == 0 && defines(definedForms, PluralForm::zero)) return PluralForm::zero;
  if (count == 1 && defines(definedForms, PluralForm::one)) return PluralForm::one;
  const PluralForm category = pluralCategory(localeName, count);
  return defines(definedForms, category) ? category : PluralForm::other;
}

}  // namespace l10n
