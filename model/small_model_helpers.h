#pragma once

// Small shared values of the model: the outcome of a delete confirmation, the border style of
// form fields, and one attachment of a social post being saved.

#include <QString>

#include <memory>
#include <optional>

namespace model {

class ESocialAttachmentMediaType;
class FileItem;

enum class DeleteConfirmationOutcome { deleted, failed, refused };

// A refusal message with text gives `refused`; otherwise `deleted` when the record was deleted,
// else `failed`.
[[nodiscard]] DeleteConfirmationOutcome deleteConfirmationOutcome(
    bool deleted, const std::optional<QString>& refusalMessage);

enum class TextFormFieldType { outlineInputBorder, underlineInputBorder };

// "TextFormFieldType.<name>".
[[nodiscard]] QString toString(TextFormFieldType type);

struct SocialPostMediaDraft {
  std::shared_ptr<FileItem> file;
  int sortOrder = 0;
  int width = 0;
  int height = 0;
  int durationMs = 0;
  std::optional<bool> isVertical;
  std::shared_ptr<const ESocialAttachmentMediaType> mediaType;
  // The post's existing media row this draft stands for.
  std::optional<QString> rowId;
  // Empty for uploaded files.
  QString externalUrl;

  [[nodiscard]] static SocialPostMediaDraft image(std::optional<QString> rowId,
                                                  std::shared_ptr<FileItem> file, int sortOrder,
                                                  int width, int height);
  [[nodiscard]] static SocialPostMediaDraft video(std::optional<QString> rowId,
                                                  std::shared_ptr<FileItem> file, int sortOrder,
                                                  int width, int height, int durationMs,
                                                  std::optional<bool> isVertical);
  // A video at an outside address, with a new empty file record.
  [[nodiscard]] static SocialPostMediaDraft externalVideo(std::optional<QString> rowId,
                                                          QString externalUrl, int sortOrder);
};

}  // namespace model
