#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

namespace httptest {

struct RawRequest {
  QByteArray method;
  QByteArray target;                             // path and query
  QList<QPair<QByteArray, QByteArray>> headers;  // in the order received
  QByteArray body;

  [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

// What the server does with one request.
struct RawReply {
  int status = 200;
  QByteArray contentType = "application/json";
  QByteArray body = {};
  // Read the request and never write a byte.
  bool hold = false;
  // Send the body in this many pieces (chunked), one every `chunkInterval`.
  int chunks = 1;
  std::chrono::milliseconds chunkInterval{0};
  // Announce the whole body but send only this many bytes of it, then close.
  std::optional<qsizetype> sendOnly = std::nullopt;
};

// A minimal HTTP/1.1 server on 127.0.0.1 for the client's tests: one request per connection.
class RawHttpServer final : public QObject {
 public:
  using Handler = std::function<RawReply(const RawRequest&)>;

  explicit RawHttpServer(Handler handler);
  ~RawHttpServer() override;

  [[nodiscard]] QString baseUrl() const;
  [[nodiscard]] const std::vector<RawRequest>& requests() const { return requests_; }
  // Connections accepted so far.
  [[nodiscard]] int connections() const { return connections_; }

 private:
  void onConnection();
  void onReadable(QTcpSocket* socket);
  void answer(QTcpSocket* socket, const RawReply& reply);

  QTcpServer server_;
  Handler handler_;
  std::vector<RawRequest> requests_;
  int connections_ = 0;
};

}  // namespace httptest
