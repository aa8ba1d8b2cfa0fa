// Failure kinds from real errors: sockets that refuse, hosts that do not resolve, a TLS
// handshake against a plain server, a server that never answers, and the HTTP errors of the
// local back-end.
#include "backend/local_backend.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_request_outcome.h"
#include "data_framework/transport/zym_server_params.h"
#include "observability/boot_stages.h"
#include "platform/http/http_client.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using observability::BootFailureKind;
using observability::bootFailureKindName;
using observability::classifyError;
using observability::classifyOutcome;

// Sends one request and returns what it failed with (null when it succeeded).
std::exception_ptr failureOf(http::HttpRequest request) {
  http::HttpClient client;
  try {
    testsupport::runTask(client.send(std::move(request)), std::chrono::seconds(20));
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

http::HttpRequest get(const QString& url) {
  http::HttpRequest request;
  request.url = QUrl(url);
  return request;
}

// The kind from the exception itself and from the outcome the data framework would report.
void expectKind(const std::exception_ptr& error, BootFailureKind expected) {
  ASSERT_TRUE(error) << "the request did not fail";
  EXPECT_EQ(bootFailureKindName(classifyError(error, std::nullopt)), bootFailureKindName(expected));
  try {
    std::rethrow_exception(error);
  } catch (const http::HttpFailure& failure) {
    std::optional<int> status;
    if (failure.response()) {
      status = failure.response()->statusCode;
    }
    EXPECT_EQ(
        bootFailureKindName(classifyOutcome(failure.cause().value_or(failure.message()), status,
                                            http::httpFailureKindName(failure.kind()))),
        bootFailureKindName(expected))
        << failure.message().toStdString();
  } catch (...) {
  }
}

TEST(BootClassificationTest, RefusedPortIsConnection) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 port = probe.serverPort();
  probe.close();  // nobody listens there any more
  expectKind(failureOf(get(QStringLiteral("http://127.0.0.1:%1/Api/GetServerTime").arg(port))),
             BootFailureKind::connection);
}

TEST(BootClassificationTest, UnresolvableHostIsDns) {
  expectKind(failureOf(get(QStringLiteral("http://nonexistent.invalid/Api/GetServerTime"))),
             BootFailureKind::dns);
}

TEST(BootClassificationTest, TlsAgainstPlainServerIsTls) {
  QTcpServer plain;
  ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
  QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
    while (QTcpSocket* socket = plain.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        socket->readAll();
        // A plain HTTP answer to a TLS hello.
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
      });
    }
  });
  expectKind(failureOf(get(
                 QStringLiteral("https://127.0.0.1:%1/Api/GetServerTime").arg(plain.serverPort()))),
             BootFailureKind::tls);
}

TEST(BootClassificationTest, ServerThatNeverAnswersIsNetworkTimeout) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  std::vector<QPointer<QTcpSocket>> held;
  QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
    while (QTcpSocket* socket = silent.nextPendingConnection()) {
      held.emplace_back(socket);  // accepted, read, never answered
    }
  });
  http::HttpRequest request =
      get(QStringLiteral("http://127.0.0.1:%1/Api/GetServerTime").arg(silent.serverPort()));
  request.receiveTimeout = std::chrono::milliseconds(300);
  expectKind(failureOf(std::move(request)), BootFailureKind::networkTimeout);
}

struct BackendCase {
  backend::BackendReply reply;
  BootFailureKind kind;
  int status;
};

TEST(BootClassificationTest, BackendErrorsAreHttpOrAuth) {
  testsupport::ScopedDataContext context;
  backend::LocalBackend server;
  ASSERT_TRUE(server.start());
  auto provider = std::make_shared<zym::ZymDataProvider>(QStringLiteral("1.0.0"),
                                                         std::make_shared<zym::ZymServerParams>());
  provider->setServerUri(server.baseUrl());
  std::vector<zym::ZymRequestOutcome> outcomes;
  zym::ZymRequestOutcome::observer() = [&](const zym::ZymRequestOutcome& outcome) {
    outcomes.push_back(outcome);
  };

  const BackendCase cases[] = {
      {backend::BackendReply::error(500, QStringLiteral("boom")), BootFailureKind::http, 500},
      {backend::BackendReply::error(502, QStringLiteral("gateway")), BootFailureKind::http, 502},
      {backend::BackendReply::error(404, QStringLiteral("missing")), BootFailureKind::http, 404},
      {backend::BackendReply::unauthorized(), BootFailureKind::auth, 401},
      {backend::BackendReply::error(403, QStringLiteral("no")), BootFailureKind::auth, 403},
  };
  const QString path = QStringLiteral("/Api/GetServerTime");
  for (const BackendCase& c : cases) {
    SCOPED_TRACE(c.status);
    outcomes.clear();
    server.failTimes(path, 1, c.reply);
    std::exception_ptr error;
    try {
      testsupport::runTask(provider->baseRequest(QStringLiteral("GetServerTime"),
                                                 QStringLiteral("GET"), server.baseUrl() + path));
    } catch (...) {
      error = std::current_exception();
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(bootFailureKindName(classifyError(error, std::nullopt)), bootFailureKindName(c.kind));
    ASSERT_FALSE(outcomes.empty());
    const auto& outcome = outcomes.back();
    ASSERT_TRUE(outcome.statusCode.has_value());
    EXPECT_EQ(*outcome.statusCode, c.status);
    EXPECT_EQ(bootFailureKindName(classifyOutcome(outcome.error, outcome.statusCode, std::nullopt)),
              bootFailureKindName(c.kind));
  }
}

TEST(BootClassificationTest, LocalAndUnknownErrors) {
  EXPECT_EQ(classifyError(std::make_exception_ptr(runtime::StateError(QStringLiteral("bad"))),
                          BootFailureKind::connection),
            BootFailureKind::local);
  // Anything else falls back to the last outcome, or unknown.
  EXPECT_EQ(classifyError(std::make_exception_ptr(std::runtime_error("x")), BootFailureKind::http),
            BootFailureKind::http);
  EXPECT_EQ(classifyError(std::make_exception_ptr(std::runtime_error("x")), std::nullopt),
            BootFailureKind::unknown);
  // An API failure of a status keeps its status before its transport kind.
  const auto apiError = [](std::optional<int> code, std::optional<http::HttpFailureKind> kind,
                           QString message) {
    return std::make_exception_ptr(
        zym::ZymApiException({.errorType = kind, .code = code, .message = std::move(message)}));
  };
  EXPECT_EQ(classifyError(apiError(500, http::HttpFailureKind::badResponse, "ERROR 500"), {}),
            BootFailureKind::http);
  EXPECT_EQ(classifyError(apiError(401, http::HttpFailureKind::badResponse, "x"), {}),
            BootFailureKind::auth);
  EXPECT_EQ(classifyError(apiError(1, http::HttpFailureKind::connectionError,
                                   "Host nonexistent.invalid not found"),
                          {}),
            BootFailureKind::dns);
  EXPECT_EQ(classifyError(apiError(2, http::HttpFailureKind::receiveTimeout, "Timeout"), {}),
            BootFailureKind::networkTimeout);
}

struct OutcomeCase {
  const char* message;
  std::optional<int> status;
  const char* errorType;
  BootFailureKind kind;
};

TEST(BootClassificationTest, OutcomeTable) {
  const OutcomeCase cases[] = {
      {"", 401, "", BootFailureKind::auth},
      {"", 403, "", BootFailureKind::auth},
      {"", 500, "", BootFailureKind::http},
      {"Failed host lookup: 'x'", std::nullopt, "", BootFailureKind::dns},
      {"No address associated with hostname", std::nullopt, "connectionError",
       BootFailureKind::dns},
      {"Host x.invalid not found", std::nullopt, "connectionError", BootFailureKind::dns},
      {"", std::nullopt, "badCertificate", BootFailureKind::tls},
      {"SSL handshake failed", std::nullopt, "", BootFailureKind::tls},
      {"", std::nullopt, "connectionTimeout", BootFailureKind::networkTimeout},
      {"", std::nullopt, "sendTimeout", BootFailureKind::networkTimeout},
      {"", std::nullopt, "receiveTimeout", BootFailureKind::networkTimeout},
      {"", std::nullopt, "connectionError", BootFailureKind::connection},
      {"Connection refused", std::nullopt, "", BootFailureKind::connection},
      {"SocketException: x", std::nullopt, "", BootFailureKind::connection},
      {"Connection reset by peer", std::nullopt, "", BootFailureKind::connection},
      {"weird", std::nullopt, "unknown", BootFailureKind::unknown},
      {"", std::nullopt, "", BootFailureKind::unknown},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.message);
    const std::optional<QString> errorType =
        *c.errorType ? std::optional<QString>(QString::fromLatin1(c.errorType)) : std::nullopt;
    EXPECT_EQ(
        bootFailureKindName(classifyOutcome(QString::fromLatin1(c.message), c.status, errorType)),
        bootFailureKindName(c.kind));
  }
}

}  // namespace
