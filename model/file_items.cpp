#include "model/file_item.h"

#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "service/upload/upload_client.h"

#include <QUrl>

namespace model {

namespace {

// The first of the keys whose value is a JSON object.
const nlohmann::ordered_json* innerRecord(const nlohmann::ordered_json& answer) {
  if (!answer.is_object()) return nullptr;
  for (const char* key : {"file", "item", "data", "result"}) {
    const auto it = answer.find(key);
    if (it != answer.end() && it->is_object()) return &*it;
  }
  return nullptr;
}

// A text present and not blank, trimmed; none otherwise.
std::optional<QString> textAt(const nlohmann::ordered_json* object, const char* key) {
  if (!object || !object->is_object()) return std::nullopt;
  const auto it = object->find(key);
  if (it == object->end() || !it->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

QString FileItem::contentTypeForExtension(const QString& extension) {
  const QString ext = extension.toLower();
  if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
    return QStringLiteral("image/jpeg");
  if (ext == QLatin1String(".png")) return QStringLiteral("image/png");
  if (ext == QLatin1String(".gif")) return QStringLiteral("image/gif");
  if (ext == QLatin1String(".webp")) return QStringLiteral("image/webp");
  if (ext == QLatin1String(".svg")) return QStringLiteral("image/svg+xml");
  if (ext == QLatin1String(".pdf")) return QStringLiteral("application/pdf");
  if (ext == QLatin1String(".mp4")) return QStringLiteral("video/mp4");
  return QStringLiteral("application/octet-stream");
}

QString FileItem::normalizeExtension(const QString& extension, const QString& fallback) {
  const QString ext = extension.trimmed();
  if (ext.isEmpty()) return fallback;
  return ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
}

QCoro::Task<> FileItem::post() { co_await post(nullptr, nullptr); }

QCoro::Task<> FileItem::post(std::shared_ptr<zym::ZymCancelToken> cancelToken,
                             SendProgress onSendProgress) {
  // The record must outlive the awaits below.
  const auto self = std::static_pointer_cast<FileItem>(shared_from_this());
  upload::UploadClient::checkCancellation(cancelToken);
  const QByteArray bytes = fileBytesWriteOnly();
  if (bytes.isEmpty()) {
    co_await FileItemGenerated::post();
    co_return;
  }
  upload::UploadClient client(remoteProvider());
  const QString extension = normalizeExtension(extensionWriteOnly(), QStringLiteral(".jpg"));
  const QString contentType = contentTypeForExtension(extension);
  const QString fileName = (name().isEmpty() ? QStringLiteral("file") : name()) + extension;

  const nlohmann::ordered_json address =
      co_await client.requestUploadUrlWithRetry(fileName, 3, cancelToken);
  const QString uploadUrl = QString::fromStdString(address["uploadUrl"].get<std::string>());
  const QString objectName = QString::fromStdString(address["objectName"].get<std::string>());

  co_await client.putBytesWithRetry(cancelToken, contentType, bytes, onSendProgress, uploadUrl);

  const QStringList withoutBytes{QStringLiteral("fileBytesWriteOnly")};
  nlohmann::ordered_json itemJson = self->toJson(withoutBytes);
  const nlohmann::ordered_json answer = co_await client.completeUploadWithRetry(
      contentType, std::move(itemJson), objectName, 3, cancelToken);
  upload::UploadClient::checkCancellation(cancelToken);
  self->applyCompletedUploadResponse(answer, contentType, objectName, bytes.size());
}

void FileItem::applyCompletedUploadResponse(const nlohmann::ordered_json& answer,
                                            const QString& contentType, const QString& objectName,
                                            qint64 byteCount) {
  const nlohmann::ordered_json* inner = innerRecord(answer);
  QString storedName = objectName;
  if (answer.is_object() && answer.contains("objectName") && answer["objectName"].is_string()) {
    storedName = QString::fromStdString(answer["objectName"].get<std::string>());
  }
  bool isImage = contentType.startsWith(QLatin1String("image/"));
  if (answer.is_object() && answer.contains("isImage") && answer["isImage"].is_boolean()) {
    isImage = answer["isImage"].get<bool>();
  }
  if (const auto id =
          textAt(inner, "id").has_value() ? textAt(inner, "id") : textAt(&answer, "id")) {
    setId(*id);
  }
  if (const auto fileName =
          textAt(inner, "name").has_value() ? textAt(inner, "name") : textAt(&answer, "name")) {
    setName(*fileName);
  }
  setSize(byteCount);
  setState(zym::ZymDataItemState::fill);
  if (const auto bucket = textAt(&answer, "bucketName")) setBucketName(*bucket);
  setFilePath(storedName);
  setFilePathSmall(isImage ? textAt(&answer, "thumbObject").value_or(QString()) : QString());
  setFilePathMedium(isImage ? textAt(&answer, "mediumObject").value_or(QString()) : QString());
  setFilePathLarge(isImage ? textAt(&answer, "largeObject").value_or(QString()) : QString());
}

QString FileItem::globalFilePath(FileImageSize size) const {
  QString path;
  switch (size) {
    case FileImageSize::small:
      path = filePathSmall();
      break;
    case FileImageSize::medium:
      path = filePathMedium();
      break;
    case FileImageSize::large:
      path = filePathLarge();
      break;
  }
  if (path.isEmpty()) path = filePath();
  return filePathAddress(path, bucketName());
}

QString FileItem::filePathAddress(const QString& path, const QString& bucket) const {
  if (path.isEmpty()) return {};
  static const QStringList addressSchemes = {QStringLiteral("http://"), QStringLiteral("https://"),
                                             QStringLiteral("rtmp://"), QStringLiteral("rtmps://"),
                                             QStringLiteral("rtsp://")};
  for (const QString& scheme : addressSchemes) {
    if (path.startsWith(scheme, Qt::CaseInsensitive)) return path.section(QLatin1Char('#'), 0, 0);
  }
  QString server = remoteProvider()->serverUri();
  while (server.endsWith(QLatin1Char('/'))) server.chop(1);
  QString address = server + QStringLiteral("/Api/GetStream?path=") +
                    QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
  if (!bucket.isEmpty()) {
    address += QStringLiteral("&bucketName=") + QString::fromUtf8(QUrl::toPercentEncoding(bucket));
  }
  return address;
}

}  // namespace model
