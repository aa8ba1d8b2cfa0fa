#include "model/data_controller/data_controller_generated.h"

#include "data_framework/controllers/zym_controller_status.h"
#include "data_framework/provider/zym_data_provider.h"

#include <utility>

namespace model {

DataControllerGenerated::DataControllerGenerated(zym::ZymBaseControllerOptions options)
    : zym::ZymBaseController(std::move(options)) {}

DataControllerGenerated::~DataControllerGenerated() = default;

void DataControllerGenerated::setProvider(std::shared_ptr<zym::ZymDataProvider> provider) {
  provider_ = std::move(provider);
}

QCoro::Task<> DataControllerGenerated::loadProviderData() {
  setStatus(zym::ZymControllerStatus::success());
  sendNotify();
  co_return;
}

}  // namespace model
