#include "login/available_login_methods.h"

#include "data_framework/transport/zym_server_params.h"
#include "model/data_controller/data_controller.h"
#include "platform/http/http_cancel_handle.h"
#include "platform/http/http_client.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace login {
namespace {

// A server's answer is a short list; anything larger is not this call's answer.
constexpr qsizetype kMaxAnswerBytes = 64 * 1024;

std::optional<QSet<QString>>& blockedSet() {
  static std::optional<QSet<QString>> set;
  return set;
}

QString currentServerOfTheList() {
  const auto& servers = model::DataController::availableServers();
  return servers ? servers->currentServer() : QString();
}

std::function<QString()>& addressSource() {
  static std::function<QString()> source = &currentServerOfTheList;
  return source;
}

}  // namespace

void AvailableLoginMethods::setServerAddressSource(std::function<QString()> source) {
  addressSource() = source ? std::move(source) : std::function<QString()>(&currentServerOfTheList);
}

QCoro::Task<> AvailableLoginMethods::loadCached() {
  try {
    const std::optional<QString> cached =
        preferences::PreferenceStore::instance()->getString(kPreferenceKey);
    if (!cached || cached->isEmpty()) co_return;
    applyResponse(runtime::parseBoundedJson(cached->toStdString()));
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[login-methods] кэш не прочитан: ") +
                        QString::fromUtf8(e.what()));
  }
  co_return;
}

QCoro::Task<> AvailableLoginMethods::refresh() {
  const QString address = addressSource() ? addressSource()() : QString();
  if (address.isEmpty()) co_return;
  auto fetch = refreshFrom(address);
  co_await std::move(fetch);
}

QCoro::Task<> AvailableLoginMethods::refreshFrom(QString serverAddress) {
  if (serverAddress.isEmpty()) co_return;
  try {
    http::HttpClient client(http::HttpClientOptions{kTimeout, kTimeout, kTimeout});
    http::HttpRequest request;
    request.url = QUrl(serverAddress + kPath);
    // The whole call is bounded, not only each silence.
    auto cancel = http::HttpCancelHandle::create();
    request.cancelHandle = cancel;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, cancel.get(),
                     [cancel] { cancel->cancel(QStringLiteral("time-out")); });
    limit.start(kTimeout);
    http::HttpResponse answer;
    try {
      auto send = client.send(std::move(request));
      answer = co_await std::move(send);
    } catch (const http::HttpFailure& failure) {
      if (!failure.response()) throw;
      answer = *failure.response();
    }
    limit.stop();
    if (answer.statusCode != 200) {
      runtime::debugPrint(QStringLiteral("[login-methods] сервер ответил %1, оставляем как есть")
                              .arg(answer.statusCode));
      co_return;
    }
    if (answer.body.size() > kMaxAnswerBytes) throw std::runtime_error("answer too large");
    const nlohmann::ordered_json decoded =
        runtime::parseBoundedJson(QString::fromUtf8(answer.body).toStdString());
    if (applyResponse(decoded)) {
      preferences::PreferenceStore::instance()->setString(kPreferenceKey,
                                                          QString::fromStdString(decoded.dump()));
    }
  } catch (const std::exception& e) {
    runtime::debugPrint(QStringLiteral("[login-methods] опрос не удался: ") +
                        QString::fromUtf8(e.what()));
  }
}

bool AvailableLoginMethods::applyResponse(const nlohmann::ordered_json& answer) {
  if (!answer.is_object()) return false;
  const auto list = answer.find("blocked");
  if (list == answer.end() || !list->is_array()) return false;
  QSet<QString> names;
  for (const auto& element : *list) {
    if (element.is_string()) {
      const QString name = QString::fromStdString(element.get<std::string>()).toLower();
      if (!name.isEmpty()) names.insert(name);
    } else if (element.is_object()) {
      const auto method = element.find("method");
      QString name;
      if (method != element.end() && !method->is_null()) {
        name = method->is_string() ? QString::fromStdString(method->get<std::string>())
                                   : QString::fromStdString(method->dump());
      }
      name = name.toLower();
      if (!name.isEmpty()) names.insert(name);
    }
  }
  blockedSet() = names;
  const QStringList sorted = blocked();
  runtime::debugPrint(QStringLiteral("[login-methods] запрещены: ") +
                      (sorted.isEmpty() ? QStringLiteral("—") : sorted.join(QStringLiteral(", "))));
  return true;
}

bool AvailableLoginMethods::isAvailable(const QString& method) {
  return !blockedSet() || !blockedSet()->contains(method.toLower());
}

QStringList AvailableLoginMethods::blocked() {
  if (!blockedSet()) return {};
  QStringList names(blockedSet()->cbegin(), blockedSet()->cend());
  std::sort(names.begin(), names.end());
  return names;
}

void AvailableLoginMethods::resetForTesting() { blockedSet().reset(); }

}  // namespace login
