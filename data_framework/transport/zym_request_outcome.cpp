#include "data_framework/transport/zym_request_outcome.h"

#include <exception>

#include "platform/http/http_failure.h"
#include "platform/runtime/context_slots.h"
#include "platform/runtime/debug_print.h"

namespace zym {

namespace {

// The observer of the current data context.
struct ObserverSlot {
  ZymRequestOutcome::Observer observer;
};

}  // namespace

ZymRequestOutcome::Observer& ZymRequestOutcome::observer() {
  return runtime::ContextSlots::current().get<ObserverSlot>().observer;
}

void ZymRequestOutcome::notify(const QString& function, const QString& url,
                               std::optional<int> statusCode,
                               std::optional<ZymHttpFailureKind> errorType,
                               std::optional<QString> error) {
  const Observer& current = observer();
  if (!current) {
    return;
  }
  const ZymRequestOutcome outcome{stripQuery(url), function, statusCode, errorType,
                                  std::move(error)};
  try {
    current(outcome);
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("ZymRequestOutcome.observer failed: ") +
                        QString::fromUtf8(e.what()));
  } catch (...) {
    runtime::debugPrint(QStringLiteral("ZymRequestOutcome.observer failed: unknown error"));
  }
}

void ZymRequestOutcome::notifyHttpFailure(const http::HttpFailure& failure, const QString& function,
                                          const QString& url) {
  std::optional<int> status;
  std::optional<QString> error;
  if (failure.response()) {
    status = failure.response()->statusCode;
  } else {
    error = failure.cause().value_or(failure.message());
  }
  notify(function, url, status, failure.kind(), std::move(error));
}

QString ZymRequestOutcome::stripQuery(const std::optional<QString>& url) {
  if (!url || url->isEmpty()) {
    return {};
  }
  qsizetype cut = url->size();
  for (const QChar mark : {QLatin1Char('?'), QLatin1Char('#')}) {
    const qsizetype at = url->indexOf(mark);
    if (at >= 0 && at < cut) {
      cut = at;
    }
  }
  return url->left(cut);
}

}  // namespace zym
