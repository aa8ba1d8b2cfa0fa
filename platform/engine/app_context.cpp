#include "platform/engine/app_context.h"

#include "platform/engine/binary_messenger.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_view.h"

#include <QCoroSignal>

namespace engine {

AppContext::AppContext(Engine* engine) : engine_(engine) {}

BinaryMessenger* AppContext::messenger() const { return engine_->bus_->appMessenger(); }

TextureRegistrar* AppContext::textures() const { return engine_->textureRegistrar(); }

const QStringList& AppContext::arguments() const { return engine_->project().entrypointArguments; }

void AppContext::runApp(QWidget* root) {
  if (engine_->view_) {
    engine_->view_->setRoot(root);
  }
  engine_->hasRoot_ = root != nullptr;
  engine_->scheduleFrame();
}

QWidget* AppContext::root() const { return engine_->view_ ? engine_->view_->root() : nullptr; }

void AppContext::scheduleFrame() { engine_->scheduleFrame(); }

void AppContext::deferFirstFrame() {
  if (!engine_->firstFrameDone_) {
    engine_->firstFrameDeferred_ = true;
  }
}

void AppContext::allowFirstFrame() {
  if (engine_->firstFrameDeferred_) {
    engine_->firstFrameDeferred_ = false;
    engine_->scheduleFrame();
  }
}

QCoro::Task<> AppContext::endOfNextFrame() {
  scheduleFrame();
  co_await qCoro(this, &AppContext::frameRendered);
}

}  // namespace engine
