#pragma once

// A small server of ours that speaks the object API, the sign-in API and the server-time
// call on 127.0.0.1, for tests (in-process, port 0) and for local trials of the
// application (the program local_backend). Records live in SQLite per type; tokens and
// sign-in codes live in memory.
//
//   backend::LocalBackend server;
//   ASSERT_TRUE(server.start());                   // 127.0.0.1, a free port
//   // server.baseUrl() is "http://127.0.0.1:<port>": the provider's server address
//   server.putRecord("TestTeam", {{"id", "t1"}, {"name", "Reds"}});
//   server.failTimes("/Api/TestTeam", 2, backend::BackendReply::conflict("busy"));
//   ... the client reads /Api/TestTeam: two 409 answers, then the records ...
//   EXPECT_EQ(server.requestsTo("/Api/TestTeam").size(), 3u);
//
// Routes, in the order they are tried:
//   - routes added with addRoute (exact method and path);
//   - "/Api/Auth/<Method>": CheckVersion, CheckToken, AnonymousLogin, PhoneLoginRequestSMS,
//     PhoneLogin, Logout, SetLocale;
//   - GET "/Api/GetServerTime": the time of the server clock as ISO-8601 UTC text;
//   - POST "/Api/<Name>" of the named server functions ServerFunctionsApi performs;
//   - POST "/Api/<TypeName>" reads records, "/Api/<TypeName>/Post" saves them,
//     "/Api/<TypeName>/Delete" marks them deleted, "/Api/<TypeName>/Create" answers a new
//     record prepared by the server (its create template, a new id);
//   - "/upload/url", PUT "/upload/objects/<name>", "/upload/complete": the three-step
//     file upload (upload_api.h), its objects in memory;
//   - anything else: 404 {"message": "No route <METHOD> <path>"}.
// A built-in path asked with another method than its own is a 405 with an "Allow" header.
// Scripts added with script() (and its short forms) apply before any route.
//
// Requests beyond the limits of LocalBackendOptions (body size, nesting, path lengths,
// malformed heads, idle connections) are refused with 4xx and a {"message"}; the server
// keeps serving everyone else.
//
// Filters of reads are evaluated with ZymCompare::isValid on records of the type
// registered under the server type name in the server's own registry (registerTypes): the
// server has a zym::ZymDataContext of its own, current while it handles a request, so it
// never shares the client's identity-map cache though both run in one process. Types not
// registered are plain JSON maps: read, sorted by top-level keys, posted and deleted, but a
// filter on them is refused with 400 and their reference paths are ignored.
//
// Everything runs on the thread that created the server, on its event loop.

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zym {
class ZymDataClient;
class ZymDataContext;
}  // namespace zym

namespace backend {

class ServerFunctionsApi;

// One request as the server received it (the request log keeps these).
struct ReceivedRequest final {
  QByteArray method;  // "GET", "POST"
  QString path;       // "/Api/TestTeam/Post", without the query
  QUrlQuery query;
  QList<QPair<QByteArray, QByteArray>> headers;  // as received, in order
  QByteArray body;
  // The size of the body as received. Routes get the whole body; the request log keeps at
  // most RequestLogLimits::bodyBytes of it.
  qint64 bodySize = 0;

  // The value of a header, its name matched ignoring case; empty when absent.
  [[nodiscard]] QByteArray header(const QByteArray& name) const;
  [[nodiscard]] bool hasHeader(const QByteArray& name) const;
  // The body as JSON; null when the body is empty, not JSON or nested deeper than
  // runtime::kMaxJsonDepth.
  [[nodiscard]] nlohmann::ordered_json json() const;
};

// An answer of a route handler or of a script.
struct BackendReply final {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json; charset=utf-8";
  // Further headers of the answer ("Allow" of a 405); the server writes Content-Type,
  // Content-Length and Connection itself.
  QList<QPair<QByteArray, QByteArray>> headers = {};

  [[nodiscard]] static BackendReply json(const nlohmann::ordered_json& body, int status = 200);
  [[nodiscard]] static BackendReply text(const QByteArray& body, int status = 200);
  // {"message": message}: the body the client reads the message of 400, 403 and 500 from
  // (for 500, causes joined by "---> ").
  [[nodiscard]] static BackendReply error(int status, const QString& message);
  // 401 {"message": "Authorization error"}.
  [[nodiscard]] static BackendReply unauthorized();
  // 405 {"message": ...} with "Allow: <allowed>": the path exists, not for this method.
  [[nodiscard]] static BackendReply methodNotAllowed(const ReceivedRequest& request,
                                                     const QByteArray& allowed);
  // 409 {"message", "code" (when given), "retryAfterMs" (when given)}.
  [[nodiscard]] static BackendReply conflict(const QString& message, const QString& code = {},
                                             std::optional<double> retryAfterMs = std::nullopt);
};

// How the server treats the next requests to one path before its route sees them.
struct RouteScript final {
  static constexpr int kForever = -1;

  // Answer this instead of the route; none: the route answers.
  std::optional<BackendReply> reply = std::nullopt;
  // Wait this long before answering (the scripted reply or the route's).
  std::chrono::milliseconds delay{0};
  // Read the request and keep the connection open without writing a byte, until
  // releaseHeld() lets the route answer (or stop() closes the connection).
  bool hold = false;
  // Close the connection without answering. QNetworkAccessManager quietly resends a
  // request whose connection closed before any answer, so a drop the client should see
  // needs `times` of at least 3 (or kForever).
  bool dropConnection = false;
  // How many requests this script applies to; kForever for all that follow.
  int times = 1;
};

// The errorCode of a refused sign-in (the token is then empty and isError true), as the
// back-end numbers them.
inline constexpr int kSignInCodeTooSoon = 40201;          // a code asked for again too soon
inline constexpr int kSignInTooManyCodeAttempts = 40301;  // the code is void after 5 misses
inline constexpr int kSignInWrongCode = 40303;
inline constexpr int kSignInWrongPassword = 40304;
inline constexpr int kSignInSocialRefused = 40300;  // a social sign-in the provider refused

// How much the request log keeps: the newest requests, as many as both bounds allow.
struct RequestLogLimits final {
  int entries = 1000;
  // Bodies, headers, paths and queries of the kept requests together.
  qint64 bytes = 8 * 1024 * 1024;
  // Of each body, at most this many bytes (the start of it).
  qint64 bodyBytes = 16 * 1024;
};

struct LocalBackendOptions final {
  // The SQLite file of the records; empty keeps them in memory.
  QString databasePath = {};
  // Object-API calls need an "Authorization" header holding a token this server issued
  // and has not revoked (401 otherwise). Off: anything goes, tokens are still checked by
  // CheckToken.
  bool requireAuthorization = false;
  // Told of every request as it arrives, before scripts and routes (the program prints
  // them); none by default.
  std::function<void(const ReceivedRequest&)> onRequest = {};

  // ---- Limits: requests beyond them are answered with an error and the connection closed;
  // the server keeps serving everyone else.
  // The largest request body taken; a larger one is answered 413 before it is read.
  qint64 maxBodyBytes = 32 * 1024 * 1024;
  // A connection without a complete request for this long (idle between requests, or
  // stalled in the middle of one: then 408) is closed.
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
  // Connections open at once; further clients wait in the listen queue until one closes.
  int maxConnections = 128;
  RequestLogLimits requestLog = {};
};

class LocalBackend final {
 public:
  // A route handler: runs on the server's thread, answers at once.
  using RouteHandler = std::function<BackendReply(const ReceivedRequest&)>;

  explicit LocalBackend(LocalBackendOptions options = {});
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  // ---- Life cycle -------------------------------------------------------------------
  // Listens on 127.0.0.1; port 0 picks a free port. False when it cannot listen.
  bool start(quint16 port = 0);
  // Stops listening and closes every connection, held ones included.
  void stop();
  [[nodiscard]] bool isRunning() const;
  [[nodiscard]] quint16 port() const;
  // "http://127.0.0.1:<port>", without a closing slash: the provider's server address.
  [[nodiscard]] QString baseUrl() const;

  // ---- Routes -----------------------------------------------------------------------
  // Adds (or replaces) a route of an exact method ("GET", "POST") and path; these win over
  // the built-in routes, so tests and later server functions plug in here.
  void addRoute(const QByteArray& method, const QString& path, RouteHandler handler);
  void removeRoute(const QByteArray& method, const QString& path);

  // ---- Scripted faults ----------------------------------------------------------------
  // Queues a script for a path ("/Api/TestTeam", "/Api/Auth/CheckToken"; "*" for every
  // path). A path's scripts are used in the order queued, each for its `times` requests;
  // then the route answers as usual.
  void script(const QString& path, RouteScript script);
  // Answers `reply` to the next `times` requests, then the route answers again.
  void failTimes(const QString& path, int times, BackendReply reply);
  // Answers `reply` to every request from now on.
  void failAlways(const QString& path, BackendReply reply);
  // Delays the route's answer to the next `times` requests.
  void delayReplies(const QString& path, std::chrono::milliseconds delay,
                    int times = RouteScript::kForever);
  // Accepts the next `times` requests and never answers them (until releaseHeld or stop).
  void neverAnswer(const QString& path, int times = RouteScript::kForever);
  // Lets the routes answer every held request, in arrival order.
  void releaseHeld();
  [[nodiscard]] int heldCount() const;
  // Forgets every queued script (held requests stay held).
  void clearScripts();

  // ---- Request log ------------------------------------------------------------------------
  // The newest requests within LocalBackendOptions::requestLog, oldest first; requests the
  // server refused before reading them whole (413, malformed, timed out) are not logged.
  [[nodiscard]] std::vector<ReceivedRequest> requests() const;
  [[nodiscard]] std::vector<ReceivedRequest> requestsTo(const QString& path) const;
  [[nodiscard]] int requestCount() const;
  void clearRequestLog();

  // ---- Records ------------------------------------------------------------------------------
  // Inserts or replaces records of a server type, keyed by the type's primary key field
  // ("id" for types not registered); a record without an id gets a new one. Records keep
  // insertion order for reads without sorting.
  void putRecord(const QString& typeName, const nlohmann::ordered_json& record);
  void putRecords(const QString& typeName, const std::vector<nlohmann::ordered_json>& records);
  // The stored records of a type in insertion order, deleted ones included.
  [[nodiscard]] std::vector<nlohmann::ordered_json> records(const QString& typeName) const;
  [[nodiscard]] std::optional<nlohmann::ordered_json> record(const QString& typeName,
                                                             const QString& id) const;
  void clearRecords();
  // The bytes a PUT stored under an object name of the upload routes; none when none came.
  [[nodiscard]] std::optional<QByteArray> uploadedBytes(const QString& objectName) const;
  // The fields "/Api/<TypeName>/Create" fills into the new record it prepares.
  void setCreateTemplate(const QString& typeName, const nlohmann::ordered_json& fields);

  // ---- Sign-in ---------------------------------------------------------------------------------
  // A token valid from now on, as the sign-in calls issue them.
  [[nodiscard]] QString issueToken(bool anonymous, const QString& login = {});
  void revokeToken(const QString& token);
  [[nodiscard]] bool isTokenValid(const QString& token) const;
  [[nodiscard]] bool isTokenAnonymous(const QString& token) const;
  // The login a user token was issued for; empty for anonymous and unknown tokens.
  [[nodiscard]] QString loginOf(const QString& token) const;
  // The code PhoneLogin accepts for a login (phone number or e-mail); PhoneLoginRequestSMS
  // "sends" it. Without one, no code is accepted.
  void setPhoneCode(const QString& login, const QString& code);
  // A user who signs in with a password through PhoneLoginRequestSMS.
  void addUser(const QString& login, const QString& password);
  // The logins codes were asked for, in order.
  [[nodiscard]] QStringList codeRequests() const;
  // While above 0, a second code request for a login within this many seconds of the last
  // one is refused with kSignInCodeTooSoon and the seconds left; 0 (the default): never.
  void setCodeRepeatSeconds(int seconds);
  // The errorCode CheckVersion answers (0 up to date, 1 newer exists, 2 update required).
  void setVersionCheckResult(int errorCode);
  // What GET AvailableLoginMethods answers ({"blocked": []} until set).
  void setAvailableLoginMethodsAnswer(const nlohmann::ordered_json& answer);
  // Social sign-in: the code the provider ("vk", "google") hands back for a login, and the
  // provider page the request step answers ("https://<provider>.provider.test/authorize"
  // until set).
  void addSocialUser(const QString& provider, const QString& code, const QString& login);
  void setSocialSignInPage(const QString& provider, const QString& address);
  // The last locale SetLocale set for a token; empty when none.
  [[nodiscard]] QString localeOf(const QString& token) const;
  void setRequireAuthorization(bool required);

  // ---- Record types ------------------------------------------------------------------------
  // Runs `registration` with the server's data context current, given its registry: register
  // the record and enumeration types the server should type, filter and answer referents of.
  void registerTypes(const std::function<void(zym::ZymDataClient& registry)>& registration);
  // The server's own data context: its registry and cache, apart from the client's.
  [[nodiscard]] zym::ZymDataContext& dataContext();

  // ---- Server time -----------------------------------------------------------------------------
  // The clock of "/Api/GetServerTime" as microseconds since the epoch (UTC); the system
  // clock by default.
  void setClock(std::function<std::int64_t()> microsecondsSinceEpoch);
  // Added to the clock: the server runs ahead (positive) or behind the clock.
  void setServerTimeOffset(std::int64_t microseconds);
  // Every answer of the server time comes this much later (a script on its path, so
  // clearScripts forgets it).
  void setServerTimeDelay(std::chrono::milliseconds delay);
  // Off: the time is written without its zone designator ("2024-03-07T10:15:30.123"), as
  // a misconfigured node answers.
  void setServerTimeWithZone(bool withZone);

  // ---- Named server functions --------------------------------------------------------------
  // The few named functions the server performs ("/Api/GetRights", ...) and their settings.
  [[nodiscard]] ServerFunctionsApi& serverFunctions();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
