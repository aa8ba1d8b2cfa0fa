#pragma once

#include "backend/local_backend.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace backend {

// The server's three-step file upload, with storage in memory:
//   GET  "/upload/url?filename=<name>" → {"uploadUrl", "objectName"}; the address is
//        "<base>/upload/objects/<objectName>" on this server;
//   PUT  "/upload/objects/<objectName>" stores the body and its content type;
//   POST "/upload/complete" {"objectName", "contentType", "file"} saves the file record
//        (server type "FileItem": id, name, size, filePath, bucketName and the image size
//        paths) and answers {"file": record, "objectName", "bucketName", "isImage",
//        "thumbObject", "mediumObject", "largeObject"}; an object never uploaded is a 400.
class UploadApi final {
 public:
  struct StoredObject final {
    QByteArray contentType;
    QByteArray bytes;
  };
  // Saves a completed file record (the object API's store).
  using SaveRecord = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& record)>;

  [[nodiscard]] static bool isUploadPath(const QString& path);
  [[nodiscard]] BackendReply handle(const ReceivedRequest& request, const QString& baseUrl,
                                    const SaveRecord& save);
  [[nodiscard]] std::optional<StoredObject> object(const QString& objectName) const;

 private:
  QHash<QString, StoredObject> objects_;
  QHash<QString, QString> issued_;  // object name -> file name asked for
};

}  // namespace backend
