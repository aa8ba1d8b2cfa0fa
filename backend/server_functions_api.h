#pragma once

#include "backend/local_backend.h"
#include "backend/record_store.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace backend {

// A few of the back-end's named server functions, enough to try the application's calls
// against: "/Api/<Name>" with the named parameters under "Parameters" of the body. Plain
// answers are {"results": [...]}; functions that answer records answer them as a read does
// ({"results": [records]}), taken from the record store.
class ServerFunctionsApi final {
 public:
  explicit ServerFunctionsApi(RecordStore& store) : store_(store) {}

  [[nodiscard]] static bool isFunctionPath(const QString& path);
  [[nodiscard]] BackendReply handle(const ReceivedRequest& request, const QString& token);

  // What the functions answer.
  void setRights(const QString& objectId, std::vector<int> rights) { rights_[objectId] = rights; }
  void setWebSocketEndpoint(const QString& address) { webSocketEndpoint_ = address; }
  void setCountryCode(const QString& code) { countryCode_ = code; }
  // The object "ClientRuntimeSettings" answers as its only element; none: an empty list.
  void setRuntimeSettings(nlohmann::ordered_json settings) {
    runtimeSettings_ = std::move(settings);
  }
  [[nodiscard]] bool isEulaSigned(const QString& token) const {
    return eulaSigned_.contains(token);
  }
  // How often each function was performed (answered), by its name ("MergeObjects").
  [[nodiscard]] int performed(const QString& name) const { return performed_.value(name); }

 private:
  using Json = nlohmann::ordered_json;

  [[nodiscard]] BackendReply perform(const QString& name, const Json& parameters,
                                     const QString& token);
  [[nodiscard]] std::vector<Json> recordsWhere(const QString& type, const char* field,
                                               const Json& value) const;

  RecordStore& store_;
  QHash<QString, std::vector<int>> rights_;
  QSet<QString> eulaSigned_;
  QString webSocketEndpoint_;
  QString countryCode_ = QStringLiteral("-");
  nlohmann::ordered_json runtimeSettings_ = nullptr;
  QHash<QString, int> performed_;
  std::int64_t screenCounter_ = 0;
};

}  // namespace backend
