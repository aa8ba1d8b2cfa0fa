#pragma once

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace messenger {

// The locale the messenger's screens use.
struct ZymMessengerLocale {
  QString languageCode;
};

// The colour scheme of the messenger's screens (32-bit ARGB).
struct ZymMessengerTheme {
  std::uint32_t primary = 0;
  std::uint32_t onPrimary = 0;
  std::uint32_t secondary = 0;
  std::uint32_t onSecondary = 0;
  std::uint32_t error = 0;
  std::uint32_t onError = 0;
  std::uint32_t surface = 0;
  std::uint32_t onSurface = 0;
  std::uint32_t background = 0;
  std::uint32_t onBackground = 0;
  bool dark = true;
};

// Gives the messenger the current user's access token.
using ZymMessengerTokenProvider = std::function<QCoro::Task<QString>()>;

// The messenger runtime as the application starts and stops it. The messenger core provides
// the implementation and installs it; until then every call fails with a state error.
class ZymMessengerRuntime {
 public:
  virtual ~ZymMessengerRuntime() = default;
  [[nodiscard]] virtual QCoro::Task<> init(QString baseUrl, ZymMessengerTokenProvider tokens,
                                           ZymMessengerLocale locale, ZymMessengerTheme theme) = 0;
  [[nodiscard]] virtual QCoro::Task<> clearOfflineCache() = 0;
  [[nodiscard]] virtual QCoro::Task<> dispose() = 0;
  [[nodiscard]] virtual QCoro::Task<> reauthenticate() = 0;
};

class ZymMessenger final {
 public:
  // Installs the runtime (none removes it).
  static void install(std::shared_ptr<ZymMessengerRuntime> runtime);
  [[nodiscard]] static std::shared_ptr<ZymMessengerRuntime> runtime();

  [[nodiscard]] static QCoro::Task<> init(QString baseUrl, ZymMessengerTokenProvider tokens,
                                          ZymMessengerLocale locale, ZymMessengerTheme theme);
  [[nodiscard]] static QCoro::Task<> clearOfflineCache();
  [[nodiscard]] static QCoro::Task<> dispose();
  [[nodiscard]] static QCoro::Task<> reauthenticate();
};

}  // namespace messenger
