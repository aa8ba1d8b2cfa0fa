#pragma once

#include <QString>

namespace login {

// The texts of the edit access wrapper.
enum class AccessWrapperText {
  requestReason,  // the reason dialog's text
  sentNoOwner,    // sent, for a card that has no owner yet
  sent,
};

// The text in the application's current language (Thai, Russian, Malay, else English).
[[nodiscard]] QString accessWrapperText(AccessWrapperText text);

}  // namespace login
