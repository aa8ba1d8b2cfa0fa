#include "login/access_wrapper_texts.h"

#include "l10n/app_language.h"

namespace login {

QString accessWrapperText(AccessWrapperText text) {
  const l10n::AppLocalizations& texts = l10n::AppLanguage::current();
  switch (text) {
    case AccessWrapperText::requestReason:
      return texts.access_wrapper_request_reason();
    case AccessWrapperText::sentNoOwner:
      return texts.access_wrapper_sent_no_owner();
    case AccessWrapperText::sent:
      return texts.access_wrapper_sent();
  }
  return {};
}

}  // namespace login
