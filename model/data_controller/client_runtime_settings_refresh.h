#pragma once

// Fetching the runtime settings the server hands out ("payment.rules",
// "server.entryPoints", ...) into observability::ClientRuntimeSettings, and handing the two
// server settings to the server selection.

#include <nlohmann/json.hpp>

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace model {

class DataControllerGenerated;

struct RuntimeSettingsHooks final {
  // Defaults: service::ServerHosts::updateEntryPointsSetting / updateReserveSetting.
  std::function<QCoro::Task<>(std::optional<QString>)> updateEntryPoints = {};
  std::function<QCoro::Task<>(std::optional<QString>)> updateReserve = {};
  // The active host switcher's leaveUnusable; none when no switcher is active.
  std::function<QCoro::Task<>()> leaveUnusable = {};
};

// The table of the answer's first element when that is an object: every entry whose value
// is not null, its value as text (texts as they are, numbers and flags written out, lists
// and objects as JSON). None for an empty answer or a first element of another kind.
[[nodiscard]] std::optional<QHash<QString, QString>> parseClientRuntimeSettings(
    const std::vector<nlohmann::ordered_json>& answer);

// Asks the server for its settings and stores them; then the server entry points and the
// reserve hosts go to the server selection. Never fails: a failure keeps what was stored.
[[nodiscard]] QCoro::Task<> refreshClientRuntimeSettings(DataControllerGenerated& controller,
                                                         RuntimeSettingsHooks hooks = {});

}  // namespace model
