#pragma once

#include "platform/engine/engine_export.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

class UiPoster;

// One frame of a pixel-buffer texture: tightly packed RGBA, 4 bytes a pixel.
struct PixelBuffer {
  const uint8_t* buffer = nullptr;
  size_t width = 0;
  size_t height = 0;
};

// A texture whose pixels a producer keeps in memory. The engine asks for the current frame
// through the callback (with the size it would like; the producer may ignore it) and copies
// the pixels before the callback is called again. Returning null means "no frame yet".
class ZELVARO_ENGINE_EXPORT PixelBufferTexture final {
 public:
  using CopyBufferCallback = std::function<const PixelBuffer*(size_t width, size_t height)>;

  explicit PixelBufferTexture(CopyBufferCallback callback) : callback_(std::move(callback)) {}

  [[nodiscard]] const PixelBuffer* copyBuffer(size_t width, size_t height) const {
    return callback_ ? callback_(width, height) : nullptr;
  }

 private:
  CopyBufferCallback callback_;
};

// Textures that producers (plug-ins) register and the application draws.
// Registering and unregistering happen on the UI thread; marking a frame and reading a
// frame may happen on any thread.
class ZELVARO_ENGINE_EXPORT TextureRegistrar final : public QObject {
  Q_OBJECT

 public:
  explicit TextureRegistrar(QObject* parent = nullptr);
  ~TextureRegistrar() override;

  // Returns the new texture's id (1, 2, ...). The texture must stay alive until the
  // completion of its unregistration has run.
  int64_t registerTexture(PixelBufferTexture* texture);

  // Tells the engine that a new frame is ready; false for an unknown id.
  bool markTextureFrameAvailable(int64_t textureId);

  // Removes a texture. The completion runs on the UI thread once the engine no longer reads
  // the texture; it also runs, later, for an unknown id.
  void unregisterTexture(int64_t textureId, std::function<void()> completion = {});

  // Copies the current frame of a texture; nothing for an unknown id or when the producer
  // has no frame. The producer's pixels are read while the registry lock is held, so an
  // unregistration waits for a copy in progress.
  [[nodiscard]] std::optional<QImage> copyFrame(int64_t textureId, size_t width = 0,
                                                size_t height = 0) const;

 signals:
  // Emitted on the UI thread after markTextureFrameAvailable.
  void frameAvailable(qint64 textureId);

 private:
  mutable QMutex mutex_;
  QHash<int64_t, PixelBufferTexture*> textures_;
  int64_t nextId_ = 1;
  std::shared_ptr<UiPoster> poster_;
};

}  // namespace engine
