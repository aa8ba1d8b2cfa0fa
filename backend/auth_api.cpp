#include "backend/auth_api.h"

#include "backend/request_body.h"

#include <QRegularExpression>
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

}  // namespace backend
