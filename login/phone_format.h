#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace login {

// A country's phone numbers: its international dialling code and the masks its numbers
// fill ('#' stands for a digit, the dialling code included).
struct PhoneCountry final {
  QString isoCode;
  QString dialCode;
  QStringList masks;
};

// The countries the phone input recognises.
[[nodiscard]] const std::vector<PhoneCountry>& phoneCountries();

// The country whose dialling code starts the digits of `text` (the longest code that
// matches); none while no code matches.
[[nodiscard]] std::optional<PhoneCountry> phoneCountryOf(const QString& text);

// Typed text formatted by the mask of its country: the digits only, with a leading "+", put
// into the shortest mask they fit (extra digits beyond the longest mask are dropped). Text
// of an unrecognised country keeps "+" and its digits, at most 15.
[[nodiscard]] QString formatPhone(const QString& text);

// The number fills one of its country's masks completely.
[[nodiscard]] bool isValidPhone(const QString& text);

}  // namespace login
