#include "backend/upload_api.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUuid>

namespace backend {

namespace {

const QString kUrlPath = QStringLiteral("/upload/url");
const QString kCompletePath = QStringLiteral("/upload/complete");
const QString kObjectsPrefix = QStringLiteral("/upload/objects/");
const QString kBucket = QStringLiteral("local");

std::string text(const QString& value) { return value.toStdString(); }

}  // namespace

bool UploadApi::isUploadPath(const QString& path) {
  return path.startsWith(QStringLiteral("/upload/"));
}

std::optional<UploadApi::StoredObject> UploadApi::object(const QString& objectName) const {
  const auto it = objects_.constFind(objectName);
  if (it == objects_.constEnd()) return std::nullopt;
  return *it;
}

BackendReply UploadApi::handle(const ReceivedRequest& request, const QString& baseUrl,
                               const SaveRecord& save) {
  if (request.path == kUrlPath) {
    if (request.method != "GET") return BackendReply::methodNotAllowed(request, "GET");
    const QString fileName = request.query.queryItemValue(QStringLiteral("filename"));
    if (fileName.trimmed().isEmpty())
      return BackendReply::error(400, QStringLiteral("filename missing"));
    // Object names keep only a safe extension of the file name.
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9]{1,8}$"));
    const QString objectName = QStringLiteral("uploads/") +
                               QUuid::createUuid().toString(QUuid::Id128) +
                               extension.match(fileName).captured(0).toLower();
    issued_.insert(objectName, fileName);
    return BackendReply::json({{"uploadUrl", text(baseUrl + kObjectsPrefix + objectName)},
                               {"objectName", text(objectName)}});
  }
  if (request.path.startsWith(kObjectsPrefix)) {
    if (request.method != "PUT") return BackendReply::methodNotAllowed(request, "PUT");
    const QString objectName = request.path.mid(kObjectsPrefix.size());
    if (!issued_.contains(objectName))
      return BackendReply::error(403, QStringLiteral("Unknown upload address"));
    objects_.insert(objectName, {request.header("Content-Type"), request.body});
    return BackendReply::text({}, 200);
  }
  if (request.path == kCompletePath) {
    if (request.method != "POST") return BackendReply::methodNotAllowed(request, "POST");
    const nlohmann::ordered_json body = request.json();
    if (!body.is_object() || !body.contains("objectName") || !body["objectName"].is_string()) {
      return BackendReply::error(400, QStringLiteral("objectName missing"));
    }
    const QString objectName = QString::fromStdString(body["objectName"].get<std::string>());
    const auto stored = object(objectName);
    if (!stored) return BackendReply::error(400, QStringLiteral("Object not uploaded"));
    const QString contentType = body.contains("contentType") && body["contentType"].is_string()
                                    ? QString::fromStdString(body["contentType"].get<std::string>())
                                    : QString::fromUtf8(stored->contentType);
    const bool isImage = contentType.startsWith(QStringLiteral("image/"));
    nlohmann::ordered_json record = body.contains("file") && body["file"].is_object()
                                        ? body["file"]
                                        : nlohmann::ordered_json::object();
    record.erase("fileBytesWriteOnly");
    record["size"] = stored->bytes.size();
    record["filePath"] = text(objectName);
    record["bucketName"] = text(kBucket);
    for (const char* key : {"filePathSmall", "filePathMedium", "filePathLarge"}) {
      record[key] =
          isImage ? text(objectName + QLatin1Char('.') + QString::fromLatin1(key + 8).toLower())
                  : std::string();
    }
    const nlohmann::ordered_json saved = save(record);
    return BackendReply::json({{"file", saved},
                               {"objectName", text(objectName)},
                               {"bucketName", text(kBucket)},
                               {"isImage", isImage},
                               {"thumbObject", saved.value("filePathSmall", "")},
                               {"mediumObject", saved.value("filePathMedium", "")},
                               {"largeObject", saved.value("filePathLarge", "")}});
  }
  return BackendReply::error(
      404, QStringLiteral("No route %1 %2").arg(QString::fromLatin1(request.method), request.path));
}

}  // namespace backend
