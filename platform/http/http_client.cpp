#include "platform/http/http_client.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <string_view>
#include <utility>

#include "platform/http/flow_context.h"
#include "platform/http/http_overrides.h"
#include "platform/runtime/bounded_json.h"

namespace http {
namespace {

// Why a call ended before its answer was complete; set by whoever aborted the reply.
struct CallState {
  std::optional<HttpFailureKind> abortedAs;
  QString abortCause;
  bool connected = false;
  bool sent = false;
};

}  // namespace

struct HttpClient::Shared {
  HttpClientOptions options;
  std::vector<std::shared_ptr<HttpInterceptor>> interceptors;
  QNetworkAccessManager* manager = nullptr;
  QHash<QNetworkReply*, std::shared_ptr<CallState>> inFlight;

  ~Shared() { delete manager; }

  QNetworkAccessManager& network() {
    if (manager == nullptr) {
      manager = HttpOverrides::current()->createHttpClient(nullptr);
    }
    return *manager;
  }
};

namespace {

QString millisText(std::chrono::milliseconds duration) {
  return QString::number(duration.count()) + QStringLiteral(" ms");
}

// Resumes the awaiting flow once the reply has finished, on a later turn of the event loop
// (never inside the network stack's own signal) and with the flow's context current again.
struct ReplyFinishedAwaiter {
  QNetworkReply* reply;

  bool await_ready() const noexcept { return reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> handle) {
    FlowContext::Value context = FlowContext::current();
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [handle, context = std::move(context)] {
          const FlowContext::Installed installed(context);
          handle.resume();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
  }
  void await_resume() const noexcept {}
};

nlohmann::ordered_json decodeBody(const QByteArray& body, const QByteArray& contentType,
                                  bool strict) {
  if (!contentType.toLower().contains("json")) {
    return QString::fromUtf8(body).toStdString();
  }
  if (body.trimmed().isEmpty()) {
    return nullptr;
  }
  try {
    // Bounded: a hostile nesting in an answer fails here as unreadable JSON, before any
    // recursive copy or comparison of it could overflow the stack.
    return runtime::parseBoundedJson(
        std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  } catch (const nlohmann::json::parse_error&) {
    if (strict) {
      throw;
    }
    return QString::fromUtf8(body).toStdString();
  }
}

HttpFailureKind kindOfNetworkError(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
      return HttpFailureKind::badCertificate;
    case QNetworkReply::OperationCanceledError:
      return HttpFailureKind::cancelled;
    case QNetworkReply::TimeoutError:
      return HttpFailureKind::connectionTimeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
      return HttpFailureKind::connectionError;
    default:
      return HttpFailureKind::unknown;
  }
}

QString timeoutMessage(HttpFailureKind kind, std::chrono::milliseconds limit) {
  switch (kind) {
    case HttpFailureKind::connectionTimeout:
      return QStringLiteral("The connection took longer than ") + millisText(limit);
    case HttpFailureKind::sendTimeout:
      return QStringLiteral("Sending the request took longer than ") + millisText(limit);
    default:
      return QStringLiteral("Receiving the answer stalled longer than ") + millisText(limit);
  }
}

QNetworkRequest networkRequestOf(const HttpRequest& request) {
  QNetworkRequest networkRequest(request.url);
  if (!request.contentType.isEmpty() && request.header("Content-Type").isEmpty()) {
    networkRequest.setRawHeader("Content-Type", request.contentType);
  }
  for (const auto& [name, value] : request.headers) {
    networkRequest.setRawHeader(name, value);
  }
  return networkRequest;
}

QNetworkReply* start(QNetworkAccessManager& network, const HttpRequest& request) {
  const QNetworkRequest networkRequest = networkRequestOf(request);
  const QByteArray body = request.jsonBody ? QByteArray::fromStdString(request.jsonBody->dump())
                                           : request.rawBody.value_or(QByteArray());
  if (request.method == "GET" && !request.jsonBody && !request.rawBody) {
    return network.get(networkRequest);
  }
  if (request.method == "POST") {
    return network.post(networkRequest, body);
  }
  return network.sendCustomRequest(networkRequest, request.method, body);
}

// Arms the call's time-outs: connect until the request is on its way, send while the body is
// written, receive from then on, restarted by every sign of the answer.
void armTimeouts(QNetworkReply* reply, const std::shared_ptr<CallState>& state,
                 std::chrono::milliseconds connectLimit,
                 std::optional<std::chrono::milliseconds> sendLimit,
                 std::chrono::milliseconds receiveLimit) {
  auto* connectTimer = new QTimer(reply);
  auto* sendTimer = new QTimer(reply);
  auto* receiveTimer = new QTimer(reply);
  for (QTimer* timer : {connectTimer, sendTimer, receiveTimer}) {
    timer->setSingleShot(true);
  }
  const QPointer<QNetworkReply> guard(reply);
  auto expire = [guard, state](HttpFailureKind kind, std::chrono::milliseconds limit) {
    if (!guard || guard->isFinished() || state->abortedAs) {
      return;
    }
    state->abortedAs = kind;
    state->abortCause = timeoutMessage(kind, limit);
    guard->abort();
  };
  QObject::connect(connectTimer, &QTimer::timeout, reply, [expire, connectLimit] {
    expire(HttpFailureKind::connectionTimeout, connectLimit);
  });
  if (sendLimit) {
    QObject::connect(sendTimer, &QTimer::timeout, reply,
                     [expire, limit = *sendLimit] { expire(HttpFailureKind::sendTimeout, limit); });
  }
  QObject::connect(receiveTimer, &QTimer::timeout, reply, [expire, receiveLimit] {
    expire(HttpFailureKind::receiveTimeout, receiveLimit);
  });

  auto connected = [state, connectTimer, sendTimer, sendLimit] {
    if (state->connected) {
      return;
    }
    state->connected = true;
    connectTimer->stop();
    if (sendLimit && !state->sent) {
      sendTimer->start(*sendLimit);
    }
  };
  auto answering = [state, connected, sendTimer, receiveTimer, receiveLimit] {
    connected();
    state->sent = true;
    sendTimer->stop();
    receiveTimer->start(receiveLimit);
  };
  QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                   [connected, sendTimer, sendLimit, state](qint64 sent, qint64) {
                     if (sent <= 0) {
                       return;
                     }
                     connected();
                     if (sendLimit && !state->sent) {
                       sendTimer->start(*sendLimit);
                     }
                   });
  QObject::connect(reply, &QNetworkReply::requestSent, reply, answering);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, answering);
  QObject::connect(reply, &QNetworkReply::readyRead, reply, answering);
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, answering);
  QObject::connect(reply, &QNetworkReply::finished, reply, [connectTimer, sendTimer, receiveTimer] {
    connectTimer->stop();
    sendTimer->stop();
    receiveTimer->stop();
  });
  connectTimer->start(connectLimit);
}

HttpResponse responseOf(QNetworkReply* reply, int status) {
  HttpResponse response;
  response.statusCode = status;
  for (const auto& [name, value] : reply->rawHeaderPairs()) {
    response.headers.append({name, value});
  }
  response.body = reply->readAll();
  return response;
}

HttpFailure failureOf(QNetworkReply* reply, const CallState& state) {
  if (state.abortedAs) {
    const QString message = *state.abortedAs == HttpFailureKind::cancelled
                                ? QStringLiteral("The request was cancelled")
                                : state.abortCause;
    return HttpFailure(*state.abortedAs, message, std::nullopt, state.abortCause);
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) {
    HttpResponse response = responseOf(reply, status.toInt());
    response.data = decodeBody(response.body, response.header("Content-Type"), false);
    const QString message = QStringLiteral("The request returned an invalid status code of ") +
                            QString::number(response.statusCode);
    return HttpFailure(HttpFailureKind::badResponse, message, std::move(response));
  }
  const HttpFailureKind kind = kindOfNetworkError(reply->error());
  return HttpFailure(kind, reply->errorString(), std::nullopt, reply->errorString());
}

void applyInterceptorsOnError(const std::vector<std::shared_ptr<HttpInterceptor>>& interceptors,
                              const HttpRequest& request, const HttpFailure& failure) {
  for (auto it = interceptors.rbegin(); it != interceptors.rend(); ++it) {
    (*it)->onError(request, failure);
  }
}

// The call itself: a plain coroutine over shared state, so a client destroyed meanwhile
// only aborts the call.
[[nodiscard]] QCoro::Task<HttpResponse> sendCall(std::shared_ptr<HttpClient::Shared> shared,
                                                 HttpRequest request) {
  const auto interceptors = shared->interceptors;
  try {
    for (const auto& interceptor : interceptors) {
      interceptor->onRequest(request);
    }
  } catch (const HttpFailure& failure) {
    applyInterceptorsOnError(interceptors, request, failure);
    throw;
  }
  if (request.cancelHandle && request.cancelHandle->isCancelled()) {
    HttpFailure failure(HttpFailureKind::cancelled, QStringLiteral("The request was cancelled"),
                        std::nullopt, request.cancelHandle->reason());
    applyInterceptorsOnError(interceptors, request, failure);
    throw failure;
  }

  QNetworkReply* reply = start(shared->network(), request);
  auto state = std::make_shared<CallState>();
  shared->inFlight.insert(reply, state);
  armTimeouts(reply, state, request.connectTimeout.value_or(shared->options.connectTimeout),
              request.sendTimeout ? request.sendTimeout : shared->options.sendTimeout,
              request.receiveTimeout.value_or(shared->options.receiveTimeout));
  if (request.onSendProgress) {
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [progress = request.onSendProgress](qint64 sent, qint64 total) {
                       if (total > 0) progress(sent, total);
                     });
  }
  if (request.onReceiveProgress || request.maxResponseBytes) {
    const QPointer<QNetworkReply> guard(reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [guard, state, progress = request.onReceiveProgress,
                      limit = request.maxResponseBytes](qint64 received, qint64 total) {
                       if (!guard || state->abortedAs) {
                         return;
                       }
                       if (limit && (received > *limit || total > *limit) && !guard->isFinished()) {
                         state->abortedAs = HttpFailureKind::badResponse;
                         state->abortCause =
                             QStringLiteral("The answer is larger than %1 bytes").arg(*limit);
                         guard->abort();
                         return;
                       }
                       if (progress) progress(received, total > 0 ? total : 0);
                     });
  }
  QMetaObject::Connection cancelConnection;
  if (request.cancelHandle) {
    const QPointer<QNetworkReply> guard(reply);
    cancelConnection = QObject::connect(request.cancelHandle.get(), &HttpCancelHandle::cancelled,
                                        reply, [guard, state, handle = request.cancelHandle.get()] {
                                          if (!guard || guard->isFinished() || state->abortedAs) {
                                            return;
                                          }
                                          state->abortedAs = HttpFailureKind::cancelled;
                                          state->abortCause = handle->reason();
                                          guard->abort();
                                        });
  }

  ReplyFinishedAwaiter finished{reply};
  co_await finished;

  QObject::disconnect(cancelConnection);
  shared->inFlight.remove(reply);
  reply->deleteLater();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int statusCode = status.isValid() ? status.toInt() : 0;
  if (state->abortedAs || !status.isValid() || statusCode < 200 || statusCode > 299) {
    const HttpFailure failure = failureOf(reply, *state);
    applyInterceptorsOnError(interceptors, request, failure);
    throw failure;
  }
  HttpResponse response = responseOf(reply, statusCode);
  // The connection may close before the announced length has arrived; that answer is cut
  // short, not complete. (A compressed answer announces the compressed length.)
  const QByteArray announced = response.header("Content-Length");
  const QByteArray encoding = response.header("Content-Encoding").trimmed().toLower();
  bool lengthKnown = false;
  const qint64 announcedLength = announced.trimmed().toLongLong(&lengthKnown);
  if (lengthKnown && request.method != "HEAD" && (encoding.isEmpty() || encoding == "identity") &&
      response.body.size() < announcedLength) {
    const HttpFailure failure(HttpFailureKind::connectionError,
                              QStringLiteral("The answer ended after %1 of %2 bytes")
                                  .arg(response.body.size())
                                  .arg(announcedLength));
    applyInterceptorsOnError(interceptors, request, failure);
    throw failure;
  }
  // Also after the fact: an answer that arrived in one piece never reported progress in time.
  if (request.maxResponseBytes && response.body.size() > *request.maxResponseBytes) {
    const HttpFailure failure(
        HttpFailureKind::badResponse,
        QStringLiteral("The answer is larger than %1 bytes").arg(*request.maxResponseBytes));
    applyInterceptorsOnError(interceptors, request, failure);
    throw failure;
  }
  try {
    if (!request.rawResponse) {
      response.data = decodeBody(response.body, response.header("Content-Type"), true);
    }
  } catch (const nlohmann::json::parse_error& e) {
    const HttpFailure failure(HttpFailureKind::badResponse,
                              QStringLiteral("The answer is no readable JSON"), response,
                              QString::fromUtf8(e.what()));
    applyInterceptorsOnError(interceptors, request, failure);
    throw failure;
  }
  try {
    for (auto it = interceptors.rbegin(); it != interceptors.rend(); ++it) {
      (*it)->onResponse(request, response);
    }
  } catch (const HttpFailure& failure) {
    applyInterceptorsOnError(interceptors, request, failure);
    throw;
  }
  co_return response;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : shared_(std::make_shared<Shared>()) {
  shared_->options = std::move(options);
}

HttpClient::~HttpClient() { close(); }

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
  shared_->interceptors.push_back(std::move(interceptor));
}

const HttpClientOptions& HttpClient::options() const { return shared_->options; }

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
  return sendCall(shared_, std::move(request));
}

void HttpClient::close() {
  const auto replies = shared_->inFlight;
  for (auto it = replies.cbegin(); it != replies.cend(); ++it) {
    QNetworkReply* reply = it.key();
    const std::shared_ptr<CallState>& state = it.value();
    if (reply->isFinished()) {
      continue;
    }
    if (!state->abortedAs) {
      state->abortedAs = HttpFailureKind::cancelled;
      state->abortCause = QStringLiteral("The client was closed");
    }
    reply->abort();
  }
}

}  // namespace http
