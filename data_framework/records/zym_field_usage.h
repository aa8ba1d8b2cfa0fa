#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zym {

class ZymDataItem;

// Diagnostics that notice reads of fields a request did not ask for, and referent fetches
// while a frame is being built, and hand each finding once per run to settable hooks
// (the observability layer installs them at start-up; until then nothing is reported). The
// hooks, the request log and what was reported belong to the current data context.
class ZymFieldUsage final {
 public:
  using EmptyFieldAccessHook = std::function<void(const QString& typeName, const QString& fieldName,
                                                  const ZymDataItem* owner)>;
  using AsyncReferentDuringBuildHook = std::function<void(
      const QString& typeName, const QString& fieldName, const QString& framePhase)>;
  using FramePhaseProbe = std::function<std::optional<QString>()>;

  [[nodiscard]] static EmptyFieldAccessHook& onEmptyFieldAccess();
  [[nodiscard]] static AsyncReferentDuringBuildHook& onAsyncReferentDuringBuild();
  // The UI scheduler's phase while a frame is produced ("transientCallbacks",
  // "midFrameMicrotasks", "persistentCallbacks"); none when idle or unset.
  [[nodiscard]] static FramePhaseProbe& framePhaseProbe();

  static void noteRequest(const QString& typeName, const QString& url,
                          const std::optional<QStringList>& references);
  [[nodiscard]] static QStringList recentRequests();
  static void reportEmptyFieldAccess(const QString& typeName, const QString& fieldName,
                                     const ZymDataItem* owner = nullptr);
  static void reportMissingReferent(const QString& typeName, const QString& fieldName,
                                    const ZymDataItem* owner = nullptr);
  static void reportAsyncReferentDuringBuild(const QString& typeName, const QString& fieldName);
  [[nodiscard]] static std::optional<QString> currentFramePhase();

  // "—" for none; the paths joined by "," up to 800 characters, then ",…+<left out>".
  [[nodiscard]] static QString shortenReferences(const std::optional<QStringList>& references);

  ZymFieldUsage() = delete;
};

}  // namespace zym
