#include "model/data_controller/client_runtime_settings_refresh.h"

#include "model/data_controller/data_controller_generated.h"
#include "observability/client_runtime_settings.h"
#include "platform/runtime/debug_print.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/fire_and_forget.h"
#include "service/server_hosts.h"

#include <exception>
#include <utility>

namespace model {
namespace {

QString tableText(const QHash<QString, QString>& table) {
  QStringList entries;
  for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
    entries.append(it.key() + QStringLiteral(": ") + it.value());
  }
  entries.sort();
  return QStringLiteral("{") + entries.join(QStringLiteral(", ")) + QStringLiteral("}");
}

}  // namespace

std::optional<QHash<QString, QString>> parseClientRuntimeSettings(
    const std::vector<nlohmann::ordered_json>& answer) {
  if (answer.empty() || !answer.front().is_object()) return std::nullopt;
  QHash<QString, QString> table;
  for (auto it = answer.front().begin(); it != answer.front().end(); ++it) {
    const nlohmann::ordered_json& value = it.value();
    if (value.is_null()) continue;
    const QString key = QString::fromStdString(it.key());
    table.insert(key, value.is_string() ? QString::fromStdString(value.get<std::string>())
                                        : QString::fromStdString(value.dump()));
  }
  return table;
}

QCoro::Task<> refreshClientRuntimeSettings(DataControllerGenerated& controller,
                                           RuntimeSettingsHooks hooks) {
  try {
    auto asking = controller.clientRuntimeSettings();
    const std::vector<nlohmann::ordered_json> answer = co_await std::move(asking);
    const std::optional<QHash<QString, QString>> table = parseClientRuntimeSettings(answer);
    if (!table) co_return;
    auto& settings = observability::ClientRuntimeSettings::instance();
    settings.store(*table);

    auto updateEntryPoints = hooks.updateEntryPoints
                                 ? hooks.updateEntryPoints
                                 : service::ServerHosts::updateEntryPointsSetting;
    auto updateReserve =
        hooks.updateReserve ? hooks.updateReserve : service::ServerHosts::updateReserveSetting;
    auto entryPoints = updateEntryPoints(settings.value(QStringLiteral("server.entryPoints")));
    co_await std::move(entryPoints);
    auto reserve = updateReserve(settings.value(QStringLiteral("server.reserveHosts")));
    co_await std::move(reserve);
    if (hooks.leaveUnusable) runtime::fireAndForget(hooks.leaveUnusable());
    if (!table->isEmpty()) {
      runtime::debugPrint(QStringLiteral("[ClientRuntimeSettings] получены настройки: ") +
                          tableText(*table));
    }
  } catch (...) {
    runtime::debugPrint(
        QStringLiteral("[ClientRuntimeSettings] настройки не получены, остаются компиляционные: ") +
        runtime::exceptionMessage(std::current_exception()));
  }
}

}  // namespace model
