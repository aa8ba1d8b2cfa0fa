#pragma once

#include "login/social_auth_types.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace login {

// One provider's button: at most 220 by 44, the background colour with corners of radius 8,
// centred in it the provider's logo (20 by 20), 8 of space and the one-line label cut with an
// ellipsis.
class SocialLoginButton final : public QAbstractButton {
  Q_OBJECT

 public:
  SocialLoginButton(SocialButtonLook look, QWidget* parent = nullptr);

  [[nodiscard]] const SocialButtonLook& look() const { return look_; }
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SocialButtonLook look_;
};

// Which kinds a sign-in page offers.
struct SocialLoginButtonsOptions final {
  // The user's or the network's country is one where the Western social networks are
  // switched off (`model::forbiddenSocials`): Google is then not offered.
  bool forbiddenSocials = false;
  // Whether the server allows a method (default: AvailableLoginMethods::isAvailable).
  std::function<bool(const QString& key)> isAvailable;
  // Records the analytics method of a pressed button before the page hears of it (default:
  // the central controller's AnalyticsSocialLogin memory).
  std::function<void(const std::optional<QString>& method)> markAttempt;
};

// The row of provider buttons of the sign-in page, in the order of the kinds given, without
// the blocked ones. A provider the deployment has not configured keeps its place but its
// button says so and cannot be pressed.
class SocialLoginButtons final : public QWidget {
  Q_OBJECT

 public:
  using OnChosen = std::function<void(std::shared_ptr<SocialAuthType> kind)>;

  SocialLoginButtons(std::vector<std::shared_ptr<SocialAuthType>> kinds,
                     SocialLoginButtonsOptions options, OnChosen onChosen,
                     QWidget* parent = nullptr);

  // The kinds offered, in order.
  [[nodiscard]] const std::vector<std::shared_ptr<SocialAuthType>>& offered() const {
    return offered_;
  }
  [[nodiscard]] const std::vector<SocialLoginButton*>& buttons() const { return buttons_; }

  // The kinds of `kinds` that may be offered: not blocked, and not Google where the Western
  // networks are switched off.
  [[nodiscard]] static std::vector<std::shared_ptr<SocialAuthType>> offeredKinds(
      const std::vector<std::shared_ptr<SocialAuthType>>& kinds,
      const SocialLoginButtonsOptions& options);

 private:
  std::vector<std::shared_ptr<SocialAuthType>> offered_;
  std::vector<SocialLoginButton*> buttons_;
};

}  // namespace login
