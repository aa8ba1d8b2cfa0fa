#include "backend/request_log.h"

namespace backend {

void RequestLog::add(const ReceivedRequest& request) {
  ReceivedRequest kept = request;
  // A copy of the start, not a shared or truncated body that would keep the whole buffer.
  if (kept.body.size() > limits_.bodyBytes) {
    kept.body = QByteArray(request.body.constData(), static_cast<qsizetype>(limits_.bodyBytes));
  }
  bytes_ += sizeOf(kept);
  entries_.push_back(std::move(kept));
  while (entries_.size() > 1 &&
         (static_cast<qint64>(entries_.size()) > limits_.entries || bytes_ > limits_.bytes)) {
    bytes_ -= sizeOf(entries_.front());
    entries_.pop_front();
  }
}

std::vector<ReceivedRequest> RequestLog::all() const { return {entries_.begin(), entries_.end()}; }

std::vector<ReceivedRequest> RequestLog::to(const QString& path) const {
  std::vector<ReceivedRequest> matching;
  for (const ReceivedRequest& request : entries_) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

void RequestLog::clear() {
  entries_.clear();
  bytes_ = 0;
}

qint64 RequestLog::sizeOf(const ReceivedRequest& request) {
  qint64 size = request.method.size() + request.body.size() +
                2 * (request.path.size() + request.query.query().size());
  for (const auto& [name, value] : request.headers) size += name.size() + value.size();
  return size;
}

}  // namespace backend
