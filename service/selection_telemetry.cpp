#include "service/selection_telemetry.h"

#include <QStringList>
#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/runtime/debug_print.h"

#include <cxxabi.h>

namespace service {
namespace {

QString levelName(SelectionTelemetry::Level level) {
  switch (level) {
    case SelectionTelemetry::Level::info:
      return QStringLiteral("info");
    case SelectionTelemetry::Level::warning:
      return QStringLiteral("warning");
    case SelectionTelemetry::Level::error:
      return QStringLiteral("error");
  }
  return QStringLiteral("info");
}

QString dataText(const QVariantMap& data) {
  QStringList parts;
  for (auto it = data.cbegin(); it != data.cend(); ++it) {
    parts << it.key() + QStringLiteral(": ") + it.value().toString();
  }
  return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

class DebugLogTelemetry final : public SelectionTelemetry {
 public:
  void breadcrumb(const QString& message, const QString& category, Level level,
                  const QVariantMap& data) override {
    runtime::debugPrint(QStringLiteral("[telemetry] %1 %2 (%3) %4")
                            .arg(levelName(level), category, message, dataText(data)));
  }
  void message(const Message& message) override {
    runtime::debugPrint(
        QStringLiteral("[telemetry] message %1 (%2) %3")
            .arg(levelName(message.level), message.text, dataText(message.context)));
  }
  void setTag(const QString&, const QString&) override {}
};

std::shared_ptr<SelectionTelemetry>& installedSink() {
  static std::shared_ptr<SelectionTelemetry> sink;
  return sink;
}

NetworkTags::Source& installedTags() {
  static NetworkTags::Source source;
  return source;
}

}  // namespace

SelectionTelemetry& SelectionTelemetry::current() {
  static DebugLogTelemetry fallback;
  if (installedSink()) {
    return *installedSink();
  }
  return fallback;
}

void SelectionTelemetry::install(std::shared_ptr<SelectionTelemetry> sink) {
  installedSink() = std::move(sink);
}

std::map<QString, QString> NetworkTags::current() {
  if (installedTags()) {
    try {
      return installedTags()();
    } catch (...) {
    }
  }
  return {{QStringLiteral("net.type"), QStringLiteral("unknown")}};
}

void NetworkTags::install(Source source) { installedTags() = std::move(source); }

void addNetworkTags(QVariantMap& data) {
  for (const auto& [key, value] : NetworkTags::current()) {
    data.insert(key, value);
  }
}

QString failureTypeName(const std::exception_ptr& failure) {
  if (!failure) {
    return {};
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    int status = 0;
    const char* mangled = typeid(error).name();
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    const auto colon = name.lastIndexOf(QStringLiteral("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
  } catch (...) {
    return QStringLiteral("unknown");
  }
}

}  // namespace service
