#include "backend/local_backend.h"

#include "backend/auth_api.h"
#include "backend/backend_http_server.h"
#include "backend/object_api.h"
#include "backend/record_store.h"
#include "backend/reply_channel.h"
#include "backend/request_log.h"
#include "backend/route_scripts.h"
#include "backend/server_functions_api.h"
#include "backend/upload_api.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_context.h"
#include "platform/datetime/date_time.h"

#include <QHostAddress>
#include <QTimer>

#include <exception>

namespace backend {
namespace {

QString digitsOf(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c.isDigit()) digits += c;
  }
  return digits;
}

// A user record belongs to a login by its e-mail (any letter case) or its phone's digits.
bool userRowMatchesLogin(const nlohmann::ordered_json& row, const QString& login) {
  const auto text = [&row](const char* field) {
    const auto found = row.find(field);
    return found != row.end() && found->is_string()
               ? QString::fromStdString(found->get<std::string>())
               : QString();
  };
  if (login.contains(QLatin1Char('@'))) {
    return text("email").compare(login, Qt::CaseInsensitive) == 0;
  }
  const QString digits = digitsOf(login);
  return !digits.isEmpty() && digitsOf(text("phone")) == digits;
}

}  // namespace

namespace {

const QString kServerTimePath = QStringLiteral("/Api/GetServerTime");

}  // namespace

class LocalBackend::Impl final {
 public:
  explicit Impl(LocalBackendOptions options)
      : options_(std::move(options)), store_(options_.databasePath), log_(options_.requestLog) {
    // Tried in order after the routes tests add; later server functions go here too.
    builtIns_ = {
        {[](const ReceivedRequest& r) { return AuthApi::isAuthPath(r.path); },
         [this](const ReceivedRequest& r) { return auth_.handle(r); }},
        {[](const ReceivedRequest& r) { return r.path == kServerTimePath; },
         [this](const ReceivedRequest& r) {
           return r.method == "GET" ? serverTime() : BackendReply::methodNotAllowed(r, "GET");
         }},
        {[](const ReceivedRequest& r) { return ServerFunctionsApi::isFunctionPath(r.path); },
         [this](const ReceivedRequest& r) { return serverFunction(r); }},
        {[](const ReceivedRequest& r) { return ObjectApi::isObjectPath(r.path); },
         [this](const ReceivedRequest& r) { return objectApi(r); }},
        {[](const ReceivedRequest& r) { return UploadApi::isUploadPath(r.path); },
         [this](const ReceivedRequest& r) { return uploadApi(r); }},
    };
  }

  bool start(quint16 port) {
    stop();
    const ConnectionLimits limits{.reader = {.maxBodyBytes = options_.maxBodyBytes},
                                  .idleTimeout = options_.idleTimeout};
    auto server = std::make_unique<BackendHttpServer>(
        limits, options_.maxConnections, [this](ReceivedRequest request, ReplyChannel channel) {
          onRequest(std::move(request), std::move(channel));
        });
    const quint16 bound = server->listenOn(QHostAddress::LocalHost, port);
    if (bound == 0) return false;
    server_ = std::move(server);
    port_ = bound;
    return true;
  }

  void stop() {
    held_.clear();
    if (!server_) return;
    server_->closeConnections();
    server_.reset();
    port_ = 0;
  }

  void releaseHeld() {
    std::vector<Held> released = std::exchange(held_, {});
    for (const Held& entry : released) {
      entry.channel.send(entry.reply ? *entry.reply : route(entry.request));
    }
  }

 private:
  friend class LocalBackend;

  struct BuiltInRoute {
    std::function<bool(const ReceivedRequest&)> matches;
    RouteHandler handler;
  };
  struct Held {
    ReceivedRequest request;
    ReplyChannel channel;
    std::optional<BackendReply> reply;
  };

  void onRequest(ReceivedRequest request, ReplyChannel channel) {
    if (options_.onRequest) options_.onRequest(request);
    log_.add(request);
    const std::shared_ptr<const RouteScript> script = scripts_.take(request.path);
    if (!script) {
      channel.send(route(request));
      return;
    }
    if (script->dropConnection) {
      channel.drop();
      return;
    }
    if (script->hold) {
      held_.push_back({std::move(request), std::move(channel), script->reply});
      return;
    }
    if (script->delay.count() <= 0) {
      channel.send(script->reply ? *script->reply : route(request));
      return;
    }
    QTimer::singleShot(script->delay, server_.get(),
                       [this, request = std::move(request), channel, reply = script->reply] {
                         channel.send(reply ? *reply : route(request));
                       });
  }

  // The routing table: routes added by tests, then the built-in ones.
  BackendReply route(const ReceivedRequest& request) {
    // Records the routes make belong to the server's registry, never to the client's.
    const zym::ZymDataContext::Scope scope(dataContext_);
    try {
      if (const auto added = routes_.find({request.method, request.path}); added != routes_.end()) {
        return (*added)(request);
      }
      for (const BuiltInRoute& builtIn : builtIns_) {
        if (builtIn.matches(request)) return builtIn.handler(request);
      }
      return BackendReply::error(
          404,
          QStringLiteral("No route %1 %2").arg(QString::fromLatin1(request.method), request.path));
    } catch (const std::exception& error) {
      return BackendReply::error(500, QString::fromUtf8(error.what()));
    }
  }

  BackendReply objectApi(const ReceivedRequest& request) {
    if (options_.requireAuthorization && !auth_.isValid(AuthApi::tokenOf(request))) {
      return BackendReply::unauthorized();
    }
    return objects_.handle(request, userScope(request));
  }

  // A signed-in session reads its own user record ("/Api/UserItem"), made on first read for a
  // login that has none; an anonymous session reads none; a request without a session and
  // other types read every record.
  ObjectApi::RowScope userScope(const ReceivedRequest& request) {
    if (request.path != QStringLiteral("/Api/UserItem")) return {};
    const QString token = AuthApi::tokenOf(request);
    if (!auth_.isValid(token)) return {};
    if (auth_.isAnonymous(token)) return [](const nlohmann::ordered_json&) { return false; };
    const QString login = auth_.loginOf(token).trimmed();
    if (login.isEmpty()) return {};
    const auto mine = [login](const nlohmann::ordered_json& row) {
      return userRowMatchesLogin(row, login);
    };
    const auto rows = store_.all(QStringLiteral("UserItem"));
    if (std::none_of(rows.begin(), rows.end(), mine)) {
      nlohmann::ordered_json user = nlohmann::ordered_json::object();
      user[login.contains(QLatin1Char('@')) ? "email" : "phone"] = login.toStdString();
      objects_.putRecord(QStringLiteral("UserItem"), user);
    }
    return mine;
  }

  BackendReply serverFunction(const ReceivedRequest& request) {
    const QString token = AuthApi::tokenOf(request);
    if (options_.requireAuthorization && !auth_.isValid(token)) {
      return BackendReply::unauthorized();
    }
    return functions_.handle(request, token);
  }

  BackendReply uploadApi(const ReceivedRequest& request) {
    // The PUT goes to the address the server handed out, which carries no token.
    const bool signedPut = request.method == "PUT";
    if (options_.requireAuthorization && !signedPut && !auth_.isValid(AuthApi::tokenOf(request))) {
      return BackendReply::unauthorized();
    }
    return uploads_.handle(request, QStringLiteral("http://127.0.0.1:%1").arg(port_),
                           [this](const nlohmann::ordered_json& record) {
                             const QString id =
                                 objects_.putRecord(QStringLiteral("FileItem"), record);
                             return store_.find(QStringLiteral("FileItem"), id).value_or(record);
                           });
  }

  BackendReply serverTime() const {
    const datetime::DateTime now =
        datetime::DateTime::fromMicrosecondsSinceEpoch(clock_() + serverTimeOffset_, true);
    if (!serverTimeWithZone_) {
      // The same wall fields without the zone designator.
      QString text = now.toIsoString();
      text.chop(1);
      return BackendReply::text(text.toUtf8());
    }
    return BackendReply::text(now.toIsoString().toUtf8());
  }

  // First, so it goes last: the store and routes may hold its records.
  zym::ZymDataContext dataContext_;
  LocalBackendOptions options_;
  RecordStore store_;
  ObjectApi objects_{store_};
  ServerFunctionsApi functions_{store_};
  AuthApi auth_;
  UploadApi uploads_;
  RouteScripts scripts_;
  QHash<QPair<QByteArray, QString>, RouteHandler> routes_;
  RequestLog log_;
  std::function<std::int64_t()> clock_ = [] {
    return datetime::DateTime::nowUtc().microsecondsSinceEpoch();
  };
  std::int64_t serverTimeOffset_ = 0;
  bool serverTimeWithZone_ = true;
  std::unique_ptr<BackendHttpServer> server_;
  quint16 port_ = 0;
  std::vector<Held> held_;
  std::vector<BuiltInRoute> builtIns_;
};

LocalBackend::LocalBackend(LocalBackendOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

LocalBackend::~LocalBackend() { impl_->stop(); }

bool LocalBackend::start(quint16 port) { return impl_->start(port); }
void LocalBackend::stop() { impl_->stop(); }
bool LocalBackend::isRunning() const { return impl_->server_ != nullptr; }
quint16 LocalBackend::port() const { return impl_->port_; }

QString LocalBackend::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(impl_->port_);
}

void LocalBackend::addRoute(const QByteArray& method, const QString& path, RouteHandler handler) {
  impl_->routes_.insert({method.toUpper(), path}, std::move(handler));
}

void LocalBackend::removeRoute(const QByteArray& method, const QString& path) {
  impl_->routes_.remove({method.toUpper(), path});
}

void LocalBackend::script(const QString& path, RouteScript script) {
  impl_->scripts_.add(path, std::move(script));
}

void LocalBackend::failTimes(const QString& path, int times, BackendReply reply) {
  script(path, RouteScript{.reply = std::move(reply), .times = times});
}

void LocalBackend::failAlways(const QString& path, BackendReply reply) {
  failTimes(path, RouteScript::kForever, std::move(reply));
}

void LocalBackend::delayReplies(const QString& path, std::chrono::milliseconds delay, int times) {
  script(path, RouteScript{.delay = delay, .times = times});
}

void LocalBackend::neverAnswer(const QString& path, int times) {
  script(path, RouteScript{.hold = true, .times = times});
}

void LocalBackend::releaseHeld() { impl_->releaseHeld(); }
int LocalBackend::heldCount() const { return static_cast<int>(impl_->held_.size()); }
void LocalBackend::clearScripts() { impl_->scripts_.clear(); }

std::vector<ReceivedRequest> LocalBackend::requests() const { return impl_->log_.all(); }

std::vector<ReceivedRequest> LocalBackend::requestsTo(const QString& path) const {
  return impl_->log_.to(path);
}

int LocalBackend::requestCount() const { return impl_->log_.size(); }
void LocalBackend::clearRequestLog() { impl_->log_.clear(); }

void LocalBackend::putRecord(const QString& typeName, const nlohmann::ordered_json& record) {
  const zym::ZymDataContext::Scope scope(impl_->dataContext_);
  impl_->objects_.putRecord(typeName, record);
}

void LocalBackend::putRecords(const QString& typeName,
                              const std::vector<nlohmann::ordered_json>& records) {
  for (const nlohmann::ordered_json& record : records) putRecord(typeName, record);
}

std::vector<nlohmann::ordered_json> LocalBackend::records(const QString& typeName) const {
  return impl_->store_.all(typeName);
}

std::optional<nlohmann::ordered_json> LocalBackend::record(const QString& typeName,
                                                           const QString& id) const {
  return impl_->store_.find(typeName, id);
}

void LocalBackend::clearRecords() { impl_->store_.clear(); }

std::optional<QByteArray> LocalBackend::uploadedBytes(const QString& objectName) const {
  const auto stored = impl_->uploads_.object(objectName);
  if (!stored) return std::nullopt;
  return stored->bytes;
}

void LocalBackend::setCreateTemplate(const QString& typeName,
                                     const nlohmann::ordered_json& fields) {
  const zym::ZymDataContext::Scope scope(impl_->dataContext_);
  impl_->objects_.setCreateTemplate(typeName, fields);
}

void LocalBackend::registerTypes(
    const std::function<void(zym::ZymDataClient& registry)>& registration) {
  const zym::ZymDataContext::Scope scope(impl_->dataContext_);
  registration(zym::ZymDataClient::client());
}

zym::ZymDataContext& LocalBackend::dataContext() { return impl_->dataContext_; }

QString LocalBackend::issueToken(bool anonymous, const QString& login) {
  return impl_->auth_.issueToken(anonymous, login);
}

void LocalBackend::revokeToken(const QString& token) { impl_->auth_.revokeToken(token); }
bool LocalBackend::isTokenValid(const QString& token) const { return impl_->auth_.isValid(token); }
bool LocalBackend::isTokenAnonymous(const QString& token) const {
  return impl_->auth_.isAnonymous(token);
}
QString LocalBackend::loginOf(const QString& token) const { return impl_->auth_.loginOf(token); }
void LocalBackend::setPhoneCode(const QString& login, const QString& code) {
  impl_->auth_.setPhoneCode(login, code);
}
void LocalBackend::addUser(const QString& login, const QString& password) {
  impl_->auth_.addUser(login, password);
}
QStringList LocalBackend::codeRequests() const { return impl_->auth_.codeRequests(); }
void LocalBackend::setCodeRepeatSeconds(int seconds) { impl_->auth_.setCodeRepeatSeconds(seconds); }
void LocalBackend::setAvailableLoginMethodsAnswer(const nlohmann::ordered_json& answer) {
  impl_->auth_.setAvailableLoginMethodsAnswer(answer);
}
void LocalBackend::addSocialUser(const QString& provider, const QString& code,
                                 const QString& login) {
  impl_->auth_.addSocialUser(provider, code, login);
}
void LocalBackend::setSocialSignInPage(const QString& provider, const QString& address) {
  impl_->auth_.setSocialSignInPage(provider, address);
}
void LocalBackend::setVersionCheckResult(int errorCode) {
  impl_->auth_.setVersionCheckResult(errorCode);
}
QString LocalBackend::localeOf(const QString& token) const { return impl_->auth_.localeOf(token); }
void LocalBackend::setRequireAuthorization(bool required) {
  impl_->options_.requireAuthorization = required;
}

void LocalBackend::setClock(std::function<std::int64_t()> microsecondsSinceEpoch) {
  impl_->clock_ = std::move(microsecondsSinceEpoch);
}

void LocalBackend::setServerTimeOffset(std::int64_t microseconds) {
  impl_->serverTimeOffset_ = microseconds;
}

void LocalBackend::setServerTimeDelay(std::chrono::milliseconds delay) {
  delayReplies(kServerTimePath, delay, RouteScript::kForever);
}

void LocalBackend::setServerTimeWithZone(bool withZone) { impl_->serverTimeWithZone_ = withZone; }

ServerFunctionsApi& LocalBackend::serverFunctions() { return impl_->functions_; }

}  // namespace backend
