#pragma once

#include "data_framework/controllers/zym_controller_status.h"
#include "platform/reactive/observable.h"

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zym {

class ZymBaseController;

// Options of the status-bound view (obx).
struct ZymStatusViewOptions final {
  bool needProgressBar = true;
  std::function<QWidget*()> onLoading = {};
  std::function<QWidget*(const QString& message)> onError = {};
  std::function<QWidget*()> onEmpty = {};
};

// The view obx builds: rebuilt on every published status, it shows the
// loading view, the error text, nothing (empty) or the builder's content (success).
class ZymStatusView final : public QWidget {
  Q_OBJECT

 public:
  ZymStatusView(const reactive::Observable<ZymControllerStatus>& status,
                std::function<QWidget*()> builder, const ZymStatusViewOptions& options,
                QWidget* parent = nullptr);

  [[nodiscard]] QWidget* content() const { return content_; }

 private:
  void rebuild(const ZymControllerStatus& status);
  [[nodiscard]] QWidget* build(const ZymControllerStatus& status) const;

  std::function<QWidget*()> builder_;
  bool needProgressBar_;
  std::function<QWidget*()> onLoading_;
  std::function<QWidget*(const QString&)> onError_;
  std::function<QWidget*()> onEmpty_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
};

// A view of the controller rebuilt on every status it publishes: loading, error and empty have
// their own views unless given, success shows the builder's.
[[nodiscard]] QWidget* obx(const ZymBaseController& controller, std::function<QWidget*()> builder,
                           const ZymStatusViewOptions& options = {});

// The centred busy indicator shown while a list loads, unless the controller hooks give one.
[[nodiscard]] QWidget* defaultProgressIndicator();

}  // namespace zym
