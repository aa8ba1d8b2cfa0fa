#include "data_framework/controllers/zym_controller_failures.h"

#include "data_framework/records/zym_data_exception.h"
#include "data_framework/requests/zym_data_request.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/runtime/errors.h"

#include <stdexcept>

namespace zym {

bool isProgrammingFault(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymDataException&) {
    return true;
  } catch (const runtime::StateError&) {
    return true;
  } catch (const std::logic_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

QString statusTextOf(const std::exception_ptr& failure) { return zymFailureText(failure); }

QString apiMessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ZymApiException& error) {
    return error.error().message.value_or(QString());
  } catch (...) {
    return {};
  }
}

}  // namespace zym
