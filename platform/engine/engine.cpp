#include "platform/engine/engine.h"

#include "platform/engine/binary_messenger.h"
#include "platform/engine/engine_view.h"
#include "platform/engine/plugin_registrar.h"
#include "platform/engine/texture_registry.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/uncaught_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace engine {
namespace {

QString resolveAgainstProgram(const QString& path) {
  if (QDir::isAbsolutePath(path)) {
    return path;
  }
  return QDir(QCoreApplication::applicationDirPath()).filePath(path);
}

}  // namespace

QByteArray entrypointSymbol(const QString& entrypoint) {
  return entrypoint.isEmpty() ? QByteArrayLiteral("zelvaro_app_main")
                              : QByteArrayLiteral("zelvaro_app_") + entrypoint.toUtf8();
}

std::unique_ptr<Engine> Engine::create(const EngineProject& project, QString* error) {
  const QString libraryPath = resolveAgainstProgram(project.appLibraryPath);
  // The module stays loaded for the life of the process: objects it made may outlive the
  // engine (queued events, static data).
  QLibrary library(libraryPath);
  if (!library.load()) {
    if (error) {
      *error = library.errorString();
    }
    return nullptr;
  }
  const QByteArray symbol = entrypointSymbol(project.entrypoint);
  auto entry = reinterpret_cast<ZelvaroAppEntry>(library.resolve(symbol.constData()));
  if (!entry) {
    if (error) {
      *error = QStringLiteral("%1: no entry point %2").arg(libraryPath, QString::fromUtf8(symbol));
    }
    return nullptr;
  }
  return std::make_unique<Engine>(project, [entry](AppContext* context) { entry(context); });
}

Engine::Engine(EngineProject project, Entry entry)
    : project_(std::move(project)),
      entry_(std::move(entry)),
      bus_(new ChannelBus(this)),
      textures_(new TextureRegistrar(this)),
      appContext_(new AppContext(this)) {}

Engine::~Engine() {
  // Plug-ins first, newest first: they hold channels on the bus.
  while (!registrars_.empty()) {
    registrars_.pop_back();
  }
  delete appContext_;
  delete textures_;
  delete bus_;
}

BinaryMessenger* Engine::messenger() const { return bus_->platformMessenger(); }

PluginRegistrar* Engine::registrarForPlugin(const QString& pluginName) {
  for (const auto& registrar : registrars_) {
    if (registrar->name() == pluginName) {
      return registrar.get();
    }
  }
  registrars_.push_back(
      std::make_unique<PluginRegistrar>(pluginName, messenger(), textures_, view_.data()));
  return registrars_.back().get();
}

void Engine::run(EngineView* view) {
  view_ = view;
  bus_->postToUi([this] {
    try {
      entry_(appContext_);
    } catch (...) {
      runtime::reportUncaughtError(runtime::ErrorOrigin::Zone, std::current_exception());
    }
  });
}

void Engine::setNextFrameCallback(std::function<void()> callback) {
  nextFrameCallbacks_.push_back(std::move(callback));
}

void Engine::forceRedraw() { scheduleFrame(); }

void Engine::scheduleFrame() {
  if (frameScheduled_) {
    return;
  }
  frameScheduled_ = true;
  bus_->postToUi([this] { produceFrame(); });
}

void Engine::produceFrame() {
  frameScheduled_ = false;
  // No frame before the application has a root, nor while it holds its first frame back.
  if (!hasRoot_ || !view_ || (firstFrameDeferred_ && !firstFrameDone_)) {
    return;
  }
  try {
    view_->renderFrame();
  } catch (...) {
    runtime::reportUncaughtError(runtime::ErrorOrigin::Framework, std::current_exception());
  }
  firstFrameDone_ = true;
  auto callbacks = std::exchange(nextFrameCallbacks_, {});
  for (auto& callback : callbacks) {
    callback();
  }
  emit appContext_->frameRendered();
}

EngineViewController::EngineViewController(int width, int height, const EngineProject& project) {
  QString error;
  engine_ = Engine::create(project, &error);
  if (!engine_) {
    runtime::debugPrint(QStringLiteral("[engine] cannot start the application: %1").arg(error));
    return;
  }
  view_ = new EngineView();
  view_->resize(width, height);
  engine_->run(view_);
}

EngineViewController::~EngineViewController() {
  // The application's widgets go first, then the engine with its plug-ins and channels.
  delete view_.data();
  engine_.reset();
}

}  // namespace engine
