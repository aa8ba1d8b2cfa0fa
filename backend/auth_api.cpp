#include "backend/auth_api.h"

#include "backend/request_body.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

namespace backend {

namespace {

using Json = nlohmann::ordered_json;

const QString kAuthPrefix = QStringLiteral("/Api/Auth/");

Json signedIn(const QString& token, bool anonymous) {
  return {{"token", token.toStdString()},
          {"isError", false},
          {"errorMessage", ""},
          {"errorCode", 0},
          {"isAnonymous", anonymous}};
}

Json refused(int errorCode, const QString& message) {
  return {{"token", ""},
          {"isError", true},
          {"errorMessage", message.toStdString()},
          {"errorCode", errorCode},
          {"isAnonymous", true}};
}

QString textField(const Json& body, const char* key) {
  if (!body.is_object()) return {};
  const auto found = body.find(key);
  if (found == body.end() || !found->is_string()) return {};
  return QString::fromStdString(found->get<std::string>());
}

bool flagField(const Json& body, const char* key) {
  if (!body.is_object()) return false;
  const auto found = body.find(key);
  return found != body.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

QString AuthApi::normalLogin(const QString& login) {
  // A phone number as a form formats it ("+7 (999) 123-45-67") names the same user as its
  // digits do; e-mail addresses are kept as they are.
  static const QRegularExpression kPhone(QStringLiteral("^\\+?[0-9 ()\\-]+$"));
  if (!kPhone.match(login).hasMatch()) return login;
  QString digits;
  for (const QChar c : login) {
    if (c.isDigit()) digits += c;
  }
  return QLatin1Char('+') + digits;
}

bool AuthApi::isAuthPath(const QString& path) { return path.startsWith(kAuthPrefix); }

QString AuthApi::tokenOf(const ReceivedRequest& request) {
  QString value = QString::fromUtf8(request.header("Authorization")).trimmed();
  if (value.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive))
    value = value.mid(7).trimmed();
  return value;
}

BackendReply AuthApi::handle(const ReceivedRequest& request) {
  struct Route {
    QByteArray method;
    BackendReply (AuthApi::*handler)(const ReceivedRequest&);
  };
  // The methods the client's sign-in calls use: queries are GETs, sign-ins POST a body.
  static const QHash<QString, Route> routes = {
      {QStringLiteral("CheckVersion"), {"GET", &AuthApi::checkVersion}},
      {QStringLiteral("CheckToken"), {"GET", &AuthApi::checkToken}},
      {QStringLiteral("AnonymousLogin"), {"GET", &AuthApi::anonymousLogin}},
      {QStringLiteral("PhoneLoginRequestSMS"), {"POST", &AuthApi::requestCodeOrSignIn}},
      {QStringLiteral("PhoneLogin"), {"POST", &AuthApi::phoneLogin}},
      {QStringLiteral("Logout"), {"GET", &AuthApi::logout}},
      {QStringLiteral("SetLocale"), {"GET", &AuthApi::setLocale}},
      {QStringLiteral("AvailableLoginMethods"), {"GET", &AuthApi::availableLoginMethods}},
      {QStringLiteral("PhoneLoginRequestVK"), {"POST", &AuthApi::socialRequestVk}},
      {QStringLiteral("PhoneLoginRequestGoogle"), {"POST", &AuthApi::socialRequestGoogle}},
      {QStringLiteral("PhoneLoginVerifyVK"), {"POST", &AuthApi::socialVerifyVk}},
      {QStringLiteral("PhoneLoginVerifyGoogle"), {"POST", &AuthApi::socialVerifyGoogle}},
  };
  const auto route = routes.constFind(request.path.mid(kAuthPrefix.size()));
  if (route == routes.constEnd()) {
    return BackendReply::error(
        404,
        QStringLiteral("No route %1 %2").arg(QString::fromLatin1(request.method), request.path));
  }
  if (request.method != route->method)
    return BackendReply::methodNotAllowed(request, route->method);
  if (route->method == "POST") {
    // A sign-in body that is not JSON would read as empty fields and be refused as a wrong
    // code; say what is wrong instead.
    if (const RequestBody body = readRequestBody(request.body); !body.ok()) {
      return BackendReply::error(400, body.error);
    }
  }
  return (this->*(route->handler))(request);
}

QString AuthApi::issueToken(bool anonymous, const QString& login) {
  const QString token = QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
  sessions_.insert(token, Session{anonymous, anonymous ? QString() : login, {}});
  return token;
}

bool AuthApi::isAnonymous(const QString& token) const { return sessions_.value(token).anonymous; }

QString AuthApi::loginOf(const QString& token) const { return sessions_.value(token).login; }

QString AuthApi::localeOf(const QString& token) const { return sessions_.value(token).locale; }

BackendReply AuthApi::checkVersion(const ReceivedRequest&) {
  return BackendReply::json(
      {{"isError", false}, {"errorMessage", ""}, {"errorCode", versionCheckResult_}});
}

BackendReply AuthApi::checkToken(const ReceivedRequest& request) {
  const QString token = tokenOf(request);
  if (!isValid(token)) return BackendReply::unauthorized();
  return BackendReply::json(signedIn(token, isAnonymous(token)));
}

BackendReply AuthApi::anonymousLogin(const ReceivedRequest&) {
  return BackendReply::json(signedIn(issueToken(true, {}), true));
}

BackendReply AuthApi::requestCodeOrSignIn(const ReceivedRequest& request) {
  const Json body = request.json();
  const QString login = normalLogin(textField(body, "phoneNumber"));
  const QString securityCode = textField(body, "securityCode");
  if (flagField(body, "register") || securityCode == QLatin1String("security")) {
    const auto last = lastCodeRequest_.constFind(login);
    if (codeRepeatSeconds_ > 0 && last != lastCodeRequest_.constEnd()) {
      const qint64 waited = last->elapsed() / 1000;
      if (waited < codeRepeatSeconds_) {
        Json answer = refused(kSignInCodeTooSoon, QStringLiteral("Code requested too soon"));
        answer["secondsBeforeRepeat"] = codeRepeatSeconds_ - waited;
        return BackendReply::json(answer);
      }
    }
    // The code goes out of band; the caller keeps the session it has.
    codeRequests_ << login;
    lastCodeRequest_[login].start();
    wrongCodes_.remove(login);
    const QString token = tokenOf(request);
    Json answer = isValid(token) ? signedIn(token, isAnonymous(token)) : signedIn({}, true);
    answer["secondsBeforeRepeat"] = codeRepeatSeconds_ > 0 ? codeRepeatSeconds_ : 60;
    return BackendReply::json(answer);
  }
  if (!passwords_.contains(login) || passwords_.value(login) != securityCode) {
    return BackendReply::json(
        refused(kSignInWrongPassword, QStringLiteral("Wrong login or password")));
  }
  return BackendReply::json(signedIn(issueToken(false, login), false));
}

BackendReply AuthApi::phoneLogin(const ReceivedRequest& request) {
  const Json body = request.json();
  const QString login = normalLogin(textField(body, "phoneNumber"));
  const QString code = textField(body, "securityCode");
  if (!codes_.contains(login)) {
    return BackendReply::json(refused(kSignInWrongCode, QStringLiteral("Wrong code")));
  }
  if (codes_.value(login) != code) {
    constexpr int kMaxWrongCodes = 5;
    if (++wrongCodes_[login] >= kMaxWrongCodes) {
      // Guessing stops here: the code is void until another is set.
      codes_.remove(login);
      wrongCodes_.remove(login);
      return BackendReply::json(
          refused(kSignInTooManyCodeAttempts, QStringLiteral("Too many code entry attempts")));
    }
    return BackendReply::json(refused(kSignInWrongCode, QStringLiteral("Wrong code")));
  }
  wrongCodes_.remove(login);
  const QString newPassword = textField(body, "newPassword");
  if (!newPassword.isEmpty()) passwords_.insert(login, newPassword);
  return BackendReply::json(signedIn(issueToken(false, login), false));
}

BackendReply AuthApi::logout(const ReceivedRequest& request) {
  revokeToken(tokenOf(request));
  return BackendReply::json({{"isError", false}, {"errorMessage", ""}, {"errorCode", 0}});
}

BackendReply AuthApi::setLocale(const ReceivedRequest& request) {
  const QString token = tokenOf(request);
  if (sessions_.contains(token)) {
    sessions_[token].locale = request.query.queryItemValue(QStringLiteral("locale"));
  }
  return BackendReply::json({{"isError", false}, {"errorMessage", ""}, {"errorCode", 0}});
}

BackendReply AuthApi::availableLoginMethods(const ReceivedRequest&) {
  return BackendReply::json(availableLoginMethods_);
}

BackendReply AuthApi::socialRequestVk(const ReceivedRequest& request) {
  return socialRequest(QStringLiteral("vk"), request);
}

BackendReply AuthApi::socialRequestGoogle(const ReceivedRequest& request) {
  return socialRequest(QStringLiteral("google"), request);
}

BackendReply AuthApi::socialVerifyVk(const ReceivedRequest& request) {
  return socialVerify(QStringLiteral("vk"), request);
}

BackendReply AuthApi::socialVerifyGoogle(const ReceivedRequest& request) {
  return socialVerify(QStringLiteral("google"), request);
}

BackendReply AuthApi::socialRequest(const QString& provider, const ReceivedRequest& request) {
  const Json body = request.json();
  const QString state = textField(body, "state");
  const Json payload = body.is_object() && body.contains("payload") ? body["payload"] : Json();
  const QString challenge = textField(payload, "code_challenge");
  if (state.isEmpty() || challenge.isEmpty()) {
    return BackendReply::json(
        refused(kSignInSocialRefused, QStringLiteral("state and PKCE challenge required")));
  }
  socialAttempts_.insert(state, SocialAttempt{provider, challenge});
  QUrl page(socialPages_.value(provider,
                               QStringLiteral("https://%1.provider.test/authorize").arg(provider)));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("state"), state);
  query.addQueryItem(QStringLiteral("code_challenge"), challenge);
  query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
  page.setQuery(query);
  // Like a code request, the caller keeps the session it has.
  const QString token = tokenOf(request);
  Json answer = isValid(token) ? signedIn(token, isAnonymous(token)) : signedIn({}, true);
  answer["errorMessage"] = page.toString(QUrl::FullyEncoded).toStdString();
  return BackendReply::json(answer);
}

BackendReply AuthApi::socialVerify(const QString& provider, const ReceivedRequest& request) {
  const Json body = request.json();
  const QString state = textField(body, "state");
  const QString code = textField(body, "code");
  const auto attempt = socialAttempts_.constFind(state);
  if (state.isEmpty() || attempt == socialAttempts_.constEnd() || attempt->provider != provider) {
    return BackendReply::json(
        refused(kSignInSocialRefused, QStringLiteral("Unknown sign-in state")));
  }
  const SocialAttempt kept = *attempt;
  socialAttempts_.remove(state);  // single use
  const Json payload = body.is_object() && body.contains("payload") ? body["payload"] : Json();
  const QString verifier = textField(payload, "code_verifier");
  if (!verifier.isEmpty()) {
    const QByteArray digest =
        QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    const QString challenge = QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    if (challenge != kept.challenge) {
      return BackendReply::json(
          refused(kSignInSocialRefused, QStringLiteral("PKCE verification failed")));
    }
  }
  const QString login = socialCodes_.value(provider + QLatin1Char('/') + code);
  if (login.isEmpty()) {
    return BackendReply::json(refused(kSignInSocialRefused, QStringLiteral("Invalid code")));
  }
  return BackendReply::json(signedIn(issueToken(false, login), false));
}

}  // namespace backend
