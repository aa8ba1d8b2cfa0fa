#pragma once

#include "login/login_params.h"
#include "platform/routing/binding.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;

namespace zym {
class ZymDataProvider;
}

namespace login {

class LoginWidgetNew;

// The sign-in package's page: the page background and one sign-in form over the provider,
// with the parameters from `params` (asked again whenever the form needs them) and the
// initial e-mail.
class ZymLoginPageNew : public QWidget {
  Q_OBJECT

 public:
  using ParamsFunction = std::function<std::shared_ptr<const ZymLoginParams>()>;

  ZymLoginPageNew(std::shared_ptr<zym::ZymDataProvider> provider, ParamsFunction params,
                  QString initialEmail, QWidget* parent = nullptr);

  // The remember-me box: the provider's remember flag (on in every new run); a change sets
  // it. While it is off, a password or code sign-in keeps its token in memory only.
  [[nodiscard]] QCheckBox* getRememberMeCheckbox();
  // The social sign-in buttons under the login and registration forms; the page takes it
  // over. Without one the form shows no social block.
  void setSocialRow(QWidget* row);
  [[nodiscard]] LoginWidgetNew& form() { return *form_; }
  [[nodiscard]] const std::shared_ptr<zym::ZymDataProvider>& provider() const { return provider_; }

 protected:
  // Builds the form; subclasses that add a logo call it from their constructor.
  void build(QWidget* logo);

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
  ParamsFunction params_;
  QString initialEmail_;
  LoginWidgetNew* form_ = nullptr;
};

// The application's sign-in page of "/login": the logo, the application's parameters in the
// language current when they are asked for, and the central controller's e-mail pre-fill.
// After a successful sign-in it runs the central controller's pending sign-in action, or
// else replaces itself by the root route "/", which starts the application again.
class LoginPage final : public ZymLoginPageNew {
  Q_OBJECT

 public:
  explicit LoginPage(std::shared_ptr<zym::ZymDataProvider> provider, QWidget* parent = nullptr);

  // A new LoginParams at every call.
  [[nodiscard]] static std::shared_ptr<const ZymLoginParams> getWidgetParams();
  [[nodiscard]] QWidget* getLogo();
};

// The binding of "/login": tells the server the application's current language.
class LoginPageBinding final : public routing::Binding {
 public:
  void dependencies(reactive::ControllerRegistry& registry, const routing::Route& route) override;
};

}  // namespace login
