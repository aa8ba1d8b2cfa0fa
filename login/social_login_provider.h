#pragma once

#include "login/social_auth_types.h"
#include "login/zym_social_login_response.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zym {
class ZymDataProvider;
}

namespace login {

// Runs one social sign-in of a kind against the server: the request step that yields the
// provider's page, the provider's own interaction, and the verify step that turns the
// provider's answer into a signed-in session of the data provider.
class SocialLoginProvider final {
 public:
  // Opens the provider's sign-in page; its answer, or none when it comes back another way
  // (the external browser answers through a link of the application).
  using OpenUrl = std::function<QCoro::Task<std::optional<ZymSocialLoginResponse>>(QString url)>;

  explicit SocialLoginProvider(std::shared_ptr<zym::ZymDataProvider> provider);

  [[nodiscard]] const std::shared_ptr<zym::ZymDataProvider>& dataProvider() const {
    return provider_;
  }

  // True when signed in, false when nothing came back; throws ZymSocialLoginException on a
  // refusal (also for a provider the deployment has not configured, and for a sign-in
  // address off the provider's configured origin).
  [[nodiscard]] QCoro::Task<bool> processLogin(std::shared_ptr<SocialAuthType> kind,
                                               QWidget* context, OpenUrl openUrl);
  // True when signed in, false for no response; throws ZymSocialLoginException when the
  // server refuses or answers anonymously, and for a browser answer whose state is not the
  // one this device sent.
  [[nodiscard]] QCoro::Task<bool> processVerify(std::shared_ptr<SocialAuthType> kind,
                                                std::optional<ZymSocialLoginResponse> response);

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

// Opens an http or https address in the external browser; false for any other scheme or
// when the platform refuses.
[[nodiscard]] bool openInExternalBrowser(const QString& address);

// The page's default OpenUrl: the external browser; never an answer (it comes as a link).
[[nodiscard]] SocialLoginProvider::OpenUrl externalBrowserOpenUrl();

}  // namespace login
