#include "widgets/file_images.h"

#include "model/data_controller/data_controller.h"
#include "model/data_controller/small_services.h"
#include "model/file_item.h"
#include "widgets/person_photo_placeholder.h"
#include "widgets/zym_cached_image.h"

namespace widgets {

QWidget* getImage(const model::FileItem& file, int width, int height) {
  return getImage(file, width, height, model::DataController::availableServers()->currentServer());
}

QWidget* getImage(const model::FileItem& file, int width, int height,
                  const QString& serverAddress) {
  const QSize size(width, height);
  if (file.filePath().isEmpty()) return new PersonPhotoPlaceholder(size);
  ZymCachedImage::Options options;
  options.size = size;
  options.oval = true;
  return new ZymCachedImage(model::getFilePath(file.filePath(), serverAddress), options,
                            new PersonPhotoPlaceholder(size));
}

}  // namespace widgets
