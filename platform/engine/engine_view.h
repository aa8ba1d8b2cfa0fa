#pragma once

#include "platform/engine/engine_export.h"

#include <QPointer>
#include <QWidget>

namespace engine {

// The widget the engine draws into: it holds the application's root widget.
class ZELVARO_ENGINE_EXPORT EngineView final : public QWidget {
  Q_OBJECT

 public:
  explicit EngineView(QWidget* parent = nullptr);

  // Puts the application's root in, replacing (and deleting) an earlier one.
  void setRoot(QWidget* root);
  [[nodiscard]] QWidget* root() const { return root_; }

  // Draws one frame now: on screen when the view is visible, otherwise into an offscreen
  // image, so that a hidden window still renders.
  void renderFrame();

 private:
  QPointer<QWidget> root_;
};

}  // namespace engine
