#pragma once

#include "data_framework/query/zym_data_request_params.h"
#include "data_framework/records/zym_period.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace zym {

class ZymBaseController;

// The filter state a list screen edits (search text, extra parameters) and its debounced
// refresh of the controller. The controller's own request parameters use only `isAllowed`
// and `searchString`; application controllers read the rest in their getRequestFilter.
class ZymControllerFilter final {
 public:
  static constexpr auto kDebounce = std::chrono::seconds(1);

  explicit ZymControllerFilter(ZymBaseController* controller) : controller_(controller) {}

  [[nodiscard]] ZymBaseController* controller() const { return controller_; }
  void bind(ZymBaseController* controller) { controller_ = controller; }

  // The filter panel of the list screen is open.
  [[nodiscard]] bool isOpen() const { return isOpen_; }
  void setOpen(bool open) { isOpen_ = open; }
  // The search text takes part in the controller's request parameters.
  [[nodiscard]] bool isAllowed() const { return isAllowed_; }
  void setAllowed(bool allowed) { isAllowed_ = allowed; }
  [[nodiscard]] const QString& searchString() const { return searchString_; }
  void setSearchString(QString text) { searchString_ = std::move(text); }
  // The period the list is narrowed to; shared, so that the period filter edits it in place
  // and application controllers read its two ends in their getRequestFilter.
  [[nodiscard]] const std::shared_ptr<ZymPeriod>& period() const { return period_; }
  // Set by the period filter control.
  [[nodiscard]] bool periodTimeEnabled() const { return periodTimeEnabled_; }
  void setPeriodTimeEnabled(bool enabled) { periodTimeEnabled_ = enabled; }
  // Further filter values by name; the application keeps the chosen season under "season".
  [[nodiscard]] QVariantMap& extraParams() { return extraParams_; }
  [[nodiscard]] const QVariantMap& extraParams() const { return extraParams_; }

  // The extra parameter "season"; invalid when absent.
  [[nodiscard]] QVariant get() const { return extraParams_.value(QStringLiteral("season")); }

  // Refreshes the controller one debounce interval after the last of a burst of calls, with
  // that call's filter.
  void refreshControllerWithDelay(std::optional<ZymDataRequestParams> filter = std::nullopt);
  [[nodiscard]] bool hasPendingRefresh() const { return pending_; }
  void cancelPendingRefresh();

 private:
  void updateTick(std::optional<ZymDataRequestParams> filter);

  ZymBaseController* controller_;
  bool isOpen_ = false;
  bool isAllowed_ = false;
  QString searchString_;
  std::shared_ptr<ZymPeriod> period_ = std::make_shared<ZymPeriod>();
  bool periodTimeEnabled_ = false;
  QVariantMap extraParams_;
  // Tells the latest scheduled refresh from the ones it replaced.
  quint64 generation_ = 0;
  bool pending_ = false;
};

}  // namespace zym
