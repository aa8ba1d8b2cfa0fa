#include "platform/engine/texture_registry.h"

#include "tests/platform/engine/ui_queue.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

using engine::PixelBuffer;
using engine::PixelBufferTexture;
using engine::TextureRegistrar;
using enginetest::drainUiQueue;
using enginetest::onUiThread;
using testsupport::waitUntil;

// A producer with a 3x2 RGBA frame whose every pixel differs.
class Producer final {
 public:
  Producer() : pixels_(3 * 2 * 4) {
    for (size_t i = 0; i < pixels_.size(); ++i) {
      pixels_[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    frame_ = {pixels_.data(), 3, 2};
  }

  [[nodiscard]] PixelBufferTexture texture() {
    return PixelBufferTexture([this](size_t width, size_t height) -> const PixelBuffer* {
      requested_ = {width, height};
      return &frame_;
    });
  }

  std::vector<uint8_t> pixels_;
  PixelBuffer frame_;
  std::pair<size_t, size_t> requested_;
};

TEST(TextureRegistry, IdsAreDistinct) {
  TextureRegistrar registrar;
  PixelBufferTexture texture({});
  std::set<int64_t> ids;
  for (int i = 0; i < 5; ++i) {
    ids.insert(registrar.registerTexture(&texture));
  }
  const int64_t removed = *ids.begin();
  registrar.unregisterTexture(removed);
  ids.insert(registrar.registerTexture(&texture));
  EXPECT_EQ(ids.size(), 6u);
}

TEST(TextureRegistry, MarkingAnUnknownOrRemovedTextureFails) {
  TextureRegistrar registrar;
  PixelBufferTexture texture({});
  const int64_t id = registrar.registerTexture(&texture);
  EXPECT_FALSE(registrar.markTextureFrameAvailable(id + 100));
  registrar.unregisterTexture(id);
  EXPECT_FALSE(registrar.markTextureFrameAvailable(id));
}

TEST(TextureRegistry, FrameMarkedOnAWorkerThreadIsAnnouncedOnTheUiThread) {
  TextureRegistrar registrar;
  PixelBufferTexture texture({});
  const int64_t id = registrar.registerTexture(&texture);
  std::vector<qint64> announced;
  bool onUi = false;
  QObject::connect(&registrar, &TextureRegistrar::frameAvailable, [&](qint64 textureId) {
    onUi = onUiThread();
    announced.push_back(textureId);
  });
  bool marked = false;
  std::thread worker([&] { marked = registrar.markTextureFrameAvailable(id); });
  worker.join();

  EXPECT_TRUE(marked);
  ASSERT_TRUE(waitUntil([&] { return !announced.empty(); }));
  EXPECT_EQ(announced, std::vector<qint64>{id});
  EXPECT_TRUE(onUi);
}

TEST(TextureRegistry, CopyFrameCopiesThePixels) {
  TextureRegistrar registrar;
  Producer producer;
  PixelBufferTexture texture = producer.texture();
  const int64_t id = registrar.registerTexture(&texture);

  std::optional<QImage> image;
  std::thread worker([&] { image = registrar.copyFrame(id, 640, 360); });
  worker.join();

  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(producer.requested_, (std::pair<size_t, size_t>{640, 360}));
  EXPECT_EQ(image->size(), QSize(3, 2));
  // Pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20 of the producer's buffer.
  const QColor pixel = image->pixelColor(2, 1);
  EXPECT_EQ(pixel.red(), 20 * 7 + 1);
  EXPECT_EQ(pixel.green(), 21 * 7 + 1);
  EXPECT_EQ(pixel.blue(), 22 * 7 + 1);
  EXPECT_EQ(pixel.alpha(), 23 * 7 + 1);
  // A copy: the producer may reuse its buffer at once.
  producer.pixels_.assign(producer.pixels_.size(), 0);
  EXPECT_EQ(image->pixelColor(2, 1).red(), 20 * 7 + 1);
}

TEST(TextureRegistry, NoFrameGivesNothing) {
  struct Case {
    const char* name;
    PixelBuffer frame;
    bool frameGiven;
  };
  const uint8_t pixel[4] = {1, 2, 3, 4};
  const std::vector<Case> cases{
      {"producer_has_no_frame", {}, false},
      {"no_pixels", {nullptr, 1, 1}, true},
      {"zero_width", {pixel, 0, 1}, true},
      {"zero_height", {pixel, 1, 0}, true},
  };
  TextureRegistrar registrar;
  EXPECT_FALSE(registrar.copyFrame(42).has_value()) << "unknown id";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBufferTexture texture([&c](size_t, size_t) { return c.frameGiven ? &c.frame : nullptr; });
    const int64_t id = registrar.registerTexture(&texture);
    EXPECT_FALSE(registrar.copyFrame(id).has_value());
    registrar.unregisterTexture(id);
  }
}

TEST(TextureRegistry, UnregisteringCompletesLaterOnTheUiThreadAndStopsCopies) {
  TextureRegistrar registrar;
  Producer producer;
  PixelBufferTexture texture = producer.texture();
  const int64_t id = registrar.registerTexture(&texture);
  ASSERT_TRUE(registrar.copyFrame(id).has_value());

  int completions = 0;
  bool completedOnUi = false;
  std::optional<QImage> copyInCompletion = QImage();
  registrar.unregisterTexture(id, [&] {
    ++completions;
    completedOnUi = onUiThread();
    copyInCompletion = registrar.copyFrame(id);
  });
  EXPECT_EQ(completions, 0) << "completed inside unregisterTexture()";
  ASSERT_TRUE(waitUntil([&] { return completions == 1; }));
  EXPECT_TRUE(completedOnUi);
  EXPECT_FALSE(copyInCompletion.has_value());

  // An unknown id completes as well.
  bool unknownCompleted = false;
  registrar.unregisterTexture(id + 100, [&] { unknownCompleted = true; });
  ASSERT_TRUE(drainUiQueue());
  EXPECT_TRUE(unknownCompleted);
}

}  // namespace
