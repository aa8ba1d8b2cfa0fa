#pragma once

#include "data_framework/controllers/zym_base_controller.h"
#include "data_framework/query/zym_data_request_params.h"
#include "model/data_controller/server_function_types.h"
#include "platform/datetime/date_time.h"

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zym {
class ZymDataProvider;
}

namespace model {

// The generated base of the central controller: one asynchronous method for each named
// server function of the back-end ("/Api/<Name>"), all following the calling frame of
// server_function_frame.h. The methods are written at build time from
// server_functions.json. Functions that answer records use the remote provider of their
// result type, so they work on any instance; those that answer plain values use `provider`
// and fail at once without one.
class DataControllerGenerated : public zym::ZymBaseController {
  Q_OBJECT

 public:
  explicit DataControllerGenerated(zym::ZymBaseControllerOptions options = {});
  ~DataControllerGenerated() override;

  [[nodiscard]] const std::shared_ptr<zym::ZymDataProvider>& provider() const { return provider_; }
  void setProvider(std::shared_ptr<zym::ZymDataProvider> provider);

  // Replaces the list load of the base: success with no data, listeners told; no request.
  [[nodiscard]] virtual QCoro::Task<> loadProviderData();

  // ---- Named server functions -------------------------------------------------------------
  // Where a function takes the caller's request parameters (`ZymDataRequestParams& filter`),
  // its named parameters are merged into them in place; an optional `filter` is used when
  // given, else new parameters are made.
#include "model/data_controller/server_functions.inc"

 private:
  std::shared_ptr<zym::ZymDataProvider> provider_;
};

}  // namespace model
