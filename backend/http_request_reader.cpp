#include "backend/http_request_reader.h"

#include <QUrl>

#include <algorithm>

namespace backend {

namespace {

using Kind = HttpReadStep::Kind;

const QByteArray kLineEnd = "\r\n";
const QByteArray kBlankLine = "\r\n\r\n";

HttpReadStep refused(int status, const QString& message) {
  return {.kind = Kind::refused, .status = status, .message = message};
}

bool isTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool hasToken(const QByteArray& commaList, const QByteArray& token) {
  for (const QByteArray& item : commaList.split(',')) {
    if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The body length of Content-Length values: digits only, the same in every header.
std::optional<qint64> contentLength(const QList<QByteArray>& values) {
  std::optional<qint64> length;
  for (const QByteArray& value : values) {
    // 18 digits stay below the largest qint64; nobody sends an exabyte.
    if (value.isEmpty() || value.size() > 18 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    const qint64 parsed = value.toLongLong();
    if (length && *length != parsed) return std::nullopt;
    length = parsed;
  }
  return length.value_or(0);
}

}  // namespace

qint64 HttpRequestReader::bodyBytesWanted() const {
  if (!head_) return 0;
  return std::max<qint64>(0, head_->bodyLength - buffer_.size());
}

HttpReadStep HttpRequestReader::next() {
  if (!head_) {
    HttpReadStep step = readHead();
    if (!head_) return step;
    if (head_->expectsContinue && buffer_.size() < head_->bodyLength) {
      head_->expectsContinue = false;
      return {.kind = Kind::continueExpected};
    }
  }
  return readBody();
}

HttpReadStep HttpRequestReader::readHead() {
  // Empty lines before a request line are tolerated, as clients may send one after a body.
  while (buffer_.startsWith(kLineEnd)) buffer_.remove(0, kLineEnd.size());
  const qsizetype end = buffer_.indexOf(kBlankLine, std::max<qsizetype>(0, scanned_ - 3));
  if (end < 0) {
    scanned_ = buffer_.size();
    if (buffer_.size() > limits_.maxHeadBytes) {
      return refused(
          431,
          QStringLiteral("The request head is longer than %1 bytes").arg(limits_.maxHeadBytes));
    }
    return {};
  }
  if (end + kBlankLine.size() > limits_.maxHeadBytes) {
    return refused(
        431, QStringLiteral("The request head is longer than %1 bytes").arg(limits_.maxHeadBytes));
  }
  const QByteArray head = buffer_.left(end);
  buffer_.remove(0, end + kBlankLine.size());
  scanned_ = 0;
  return parseHead(head);
}

HttpReadStep HttpRequestReader::parseHead(const QByteArray& head) {
  const QList<QByteArray> lines = head.split('\n');
  const QByteArray requestLine = lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0);
  const QList<QByteArray> parts = requestLine.split(' ');
  if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) {
    return refused(400, QStringLiteral("The request line is not \"<method> <target> HTTP/1.1\""));
  }
  const QByteArray& version = parts[2];
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    return refused(version.startsWith("HTTP/") ? 505 : 400,
                   QStringLiteral("HTTP/1.1 and HTTP/1.0 are the versions this server speaks"));
  }
  const QUrl url = QUrl::fromEncoded(parts[1]);
  if (!url.isValid() || !(parts[1].startsWith('/') || url.scheme() == QLatin1String("http"))) {
    return refused(400, QStringLiteral("The request target is not a path"));
  }

  Head parsed;
  parsed.request.method = parts[0];
  parsed.request.path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
  parsed.request.query = QUrlQuery(url);
  if (lines.size() - 1 > limits_.maxHeaders) {
    return refused(431, QStringLiteral("More than %1 headers").arg(limits_.maxHeaders));
  }
  QList<QByteArray> lengths;
  QByteArray connection;
  bool transferEncoded = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0);
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !isToken(line.left(colon))) {
      return refused(400, QStringLiteral("A header line is not \"<name>: <value>\""));
    }
    const QByteArray name = line.left(colon);
    const QByteArray value = line.mid(colon + 1).trimmed();
    parsed.request.headers.append({name, value});
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) lengths.append(value);
    if (name.compare("Connection", Qt::CaseInsensitive) == 0) connection += ',' + value;
    if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) transferEncoded = true;
    if (name.compare("Expect", Qt::CaseInsensitive) == 0 &&
        value.compare("100-continue", Qt::CaseInsensitive) == 0) {
      parsed.expectsContinue = true;
    }
  }
  if (transferEncoded) {
    if (!lengths.isEmpty()) {
      return refused(400, QStringLiteral("Both Transfer-Encoding and Content-Length"));
    }
    return refused(501, QStringLiteral("Transfer-Encoding is not supported: send the body with "
                                       "a Content-Length"));
  }
  const std::optional<qint64> length = contentLength(lengths);
  if (!length) {
    return refused(400, QStringLiteral("Content-Length is not one number of bytes"));
  }
  if (*length > limits_.maxBodyBytes) {
    return refused(413, QStringLiteral("A body of %1 bytes is larger than the %2 bytes this "
                                       "server takes")
                            .arg(*length)
                            .arg(limits_.maxBodyBytes));
  }
  parsed.bodyLength = *length;
  parsed.keepAlive =
      version == "HTTP/1.1" ? !hasToken(connection, "close") : hasToken(connection, "keep-alive");
  head_ = std::move(parsed);
  return {};
}

HttpReadStep HttpRequestReader::readBody() {
  if (buffer_.size() < head_->bodyLength) return {};
  const auto length = static_cast<qsizetype>(head_->bodyLength);
  HttpReadStep step{
      .kind = Kind::request, .request = std::move(head_->request), .keepAlive = head_->keepAlive};
  step.request.body = buffer_.left(length);
  step.request.bodySize = length;
  buffer_.remove(0, length);
  head_.reset();
  return step;
}

}  // namespace backend
