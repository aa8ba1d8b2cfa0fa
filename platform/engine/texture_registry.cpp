#include "platform/engine/texture_registry.h"

#include "platform/engine/ui_poster.h"

#include <QMutexLocker>

#include <cstring>

namespace engine {

TextureRegistrar::TextureRegistrar(QObject* parent)
    : QObject(parent), poster_(std::make_shared<UiPoster>(this)) {}

TextureRegistrar::~TextureRegistrar() { poster_->detach(); }

int64_t TextureRegistrar::registerTexture(PixelBufferTexture* texture) {
  QMutexLocker lock(&mutex_);
  const int64_t id = nextId_++;
  textures_.insert(id, texture);
  return id;
}

bool TextureRegistrar::markTextureFrameAvailable(int64_t textureId) {
  {
    QMutexLocker lock(&mutex_);
    if (!textures_.contains(textureId)) {
      return false;
    }
  }
  poster_->post([this, textureId] { emit frameAvailable(textureId); });
  return true;
}

void TextureRegistrar::unregisterTexture(int64_t textureId, std::function<void()> completion) {
  {
    // Taking the lock waits for a copy in progress; after it nobody reads the texture.
    QMutexLocker lock(&mutex_);
    textures_.remove(textureId);
  }
  if (completion) {
    poster_->post(std::move(completion));
  }
}

std::optional<QImage> TextureRegistrar::copyFrame(int64_t textureId, size_t width,
                                                  size_t height) const {
  QMutexLocker lock(&mutex_);
  const PixelBufferTexture* texture = textures_.value(textureId, nullptr);
  if (!texture) {
    return std::nullopt;
  }
  const PixelBuffer* frame = texture->copyBuffer(width, height);
  if (!frame || !frame->buffer || frame->width == 0 || frame->height == 0) {
    return std::nullopt;
  }
  QImage image(static_cast<int>(frame->width), static_cast<int>(frame->height),
               QImage::Format_RGBA8888);
  const size_t rowBytes = frame->width * 4;
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(image.scanLine(y), frame->buffer + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
  return image;
}

}  // namespace engine
