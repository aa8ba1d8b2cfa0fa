#pragma once

#include "model/generated/file_item_generated.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace zym {
class ZymCancelToken;
}

namespace model {

// Which stored version of an image a screen shows.
enum class FileImageSize { small, medium, large };

// A stored file or photo. Its bytes never travel inside the record: they go to storage
// through an address the server hands out, and the server then completes the record.
class FileItem : public FileItemGenerated {
 public:
  // ---- file items ----
  using SendProgress = std::function<void(qint64 sent, qint64 total)>;

  // Without bytes: an ordinary post. With bytes: the three-step upload, then the server's
  // record is applied. Failures (UploadFailure after the last attempt of a step, the
  // cancellation) leave the item as it was, bytes included.
  [[nodiscard]] QCoro::Task<> post() override;
  [[nodiscard]] QCoro::Task<> post(std::shared_ptr<zym::ZymCancelToken> cancelToken,
                                   SendProgress onSendProgress = nullptr);

  // Takes the completed record from the server's answer.
  void applyCompletedUploadResponse(const nlohmann::ordered_json& answer,
                                    const QString& contentType, const QString& objectName,
                                    qint64 byteCount);

  [[nodiscard]] static QString contentTypeForExtension(const QString& extension);
  // The trimmed extension with a leading "."; the fallback when it is empty.
  [[nodiscard]] static QString normalizeExtension(const QString& extension,
                                                  const QString& fallback);

  // The public address of the file in a size (filePath when that size has no path of its own).
  [[nodiscard]] QString globalFilePath(FileImageSize size) const;
  // The address of a stored path on the item's server: empty for an empty path; an address
  // or stream link up to its first "#"; else the server's stream call for the path and bucket.
  [[nodiscard]] QString filePathAddress(const QString& path, const QString& bucket) const;
};

}  // namespace model
