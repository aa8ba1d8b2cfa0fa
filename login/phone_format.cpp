#include "login/phone_format.h"

namespace login {
namespace {

QString digitsOf(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digits += c;
    }
  }
  return digits;
}

int digitSlots(const QString& mask) { return static_cast<int>(mask.count(QLatin1Char('#'))); }

// The digits put into the mask; the mask stops after its last filled slot.
QString fill(const QString& mask, const QString& digits) {
  QString out;
  int used = 0;
  for (const QChar m : mask) {
    if (used == digits.size()) {
      break;
    }
    if (m == QLatin1Char('#')) {
      out += digits.at(used++);
    } else {
      out += m;
    }
  }
  return out;
}

}  // namespace

const std::vector<PhoneCountry>& phoneCountries() {
  static const std::vector<PhoneCountry> countries = {
      {QStringLiteral("RU"), QStringLiteral("7"), {QStringLiteral("+# (###) ###-##-##")}},
      {QStringLiteral("US"), QStringLiteral("1"), {QStringLiteral("+# (###) ###-####")}},
      {QStringLiteral("GB"), QStringLiteral("44"), {QStringLiteral("+## #### ######")}},
      {QStringLiteral("DE"),
       QStringLiteral("49"),
       {QStringLiteral("+## ### #######"), QStringLiteral("+## ### ########")}},
      {QStringLiteral("MY"),
       QStringLiteral("60"),
       {QStringLiteral("+## ##-### ####"), QStringLiteral("+## ##-#### ####")}},
      {QStringLiteral("TH"),
       QStringLiteral("66"),
       {QStringLiteral("+## #-###-####"), QStringLiteral("+## ##-###-####")}},
      {QStringLiteral("BY"), QStringLiteral("375"), {QStringLiteral("+### (##) ###-##-##")}},
      {QStringLiteral("UA"), QStringLiteral("380"), {QStringLiteral("+### (##) ###-##-##")}},
      {QStringLiteral("UZ"), QStringLiteral("998"), {QStringLiteral("+### ##-###-####")}},
      {QStringLiteral("KG"), QStringLiteral("996"), {QStringLiteral("+### (###) ###-###")}},
  };
  return countries;
}

std::optional<PhoneCountry> phoneCountryOf(const QString& text) {
  const QString digits = digitsOf(text);
  std::optional<PhoneCountry> best;
  for (const PhoneCountry& country : phoneCountries()) {
    if (digits.startsWith(country.dialCode) &&
        (!best || country.dialCode.size() > best->dialCode.size())) {
      best = country;
    }
  }
  return best;
}

QString formatPhone(const QString& text) {
  QString digits = digitsOf(text);
  if (digits.isEmpty()) {
    return text.trimmed().startsWith(QLatin1Char('+')) ? QStringLiteral("+") : QString();
  }
  const std::optional<PhoneCountry> country = phoneCountryOf(digits);
  if (!country) {
    return QLatin1Char('+') + digits.left(15);
  }
  const QString* chosen = nullptr;
  for (const QString& mask : country->masks) {
    if (digitSlots(mask) >= digits.size() &&
        (chosen == nullptr || digitSlots(mask) < digitSlots(*chosen))) {
      chosen = &mask;
    }
  }
  if (chosen == nullptr) {
    // Longer than every mask: the longest keeps what fits.
    chosen = &country->masks.front();
    for (const QString& mask : country->masks) {
      if (digitSlots(mask) > digitSlots(*chosen)) {
        chosen = &mask;
      }
    }
    digits = digits.left(digitSlots(*chosen));
  }
  return fill(*chosen, digits);
}

bool isValidPhone(const QString& text) {
  const QString digits = digitsOf(text);
  const std::optional<PhoneCountry> country = phoneCountryOf(digits);
  if (!country) {
    return false;
  }
  return std::any_of(country->masks.begin(), country->masks.end(),
                     [&digits](const QString& mask) { return digitSlots(mask) == digits.size(); });
}

}  // namespace login
