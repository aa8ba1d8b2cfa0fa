#include "data_framework/controllers/zym_controller_hooks.h"

#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace zym {
namespace {

QWidget* defaultProgressIndicator() {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  auto* busy = new QProgressBar;
  busy->setRange(0, 0);  // no range: the bar runs as a busy indicator
  busy->setTextVisible(false);
  busy->setMaximumWidth(48);
  layout->addWidget(busy, 0, Qt::AlignCenter);
  return box;
}

ZymControllerHooks defaults() {
  ZymControllerHooks hooks;
  hooks.showErrorByString = [](const QString& text) {
    runtime::debugPrint(QStringLiteral("[zym_data] ERROR: ") + text);
  };
  hooks.getDefaultProgressIndicator = &defaultProgressIndicator;
  return hooks;
}

// The hooks of the current data context, the defaults until replaced.
struct HooksSlot {
  ZymControllerHooks hooks = defaults();
};

}  // namespace

ZymControllerHooks& ZymControllerHooks::current() {
  return runtime::ContextSlots::current().get<HooksSlot>().hooks;
}

}  // namespace zym
