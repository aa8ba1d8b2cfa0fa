#include "data_framework/records/zym_field_usage.h"

#include "platform/runtime/context_slots.h"

#include <QSet>
#include <QUrl>

namespace zym {

namespace {

constexpr int kRequestLogSize = 12;
constexpr int kReferencesTextLimit = 800;

// The diagnostics of the current data context.
struct UsageState {
  ZymFieldUsage::EmptyFieldAccessHook onEmptyFieldAccess;
  ZymFieldUsage::AsyncReferentDuringBuildHook onAsyncReferentDuringBuild;
  ZymFieldUsage::FramePhaseProbe framePhaseProbe;
  QStringList recentRequests;
  QSet<QString> reportedEmpty;
  QSet<QString> reportedAsyncDuringBuild;
};

UsageState& usage() { return runtime::ContextSlots::current().get<UsageState>(); }

}  // namespace

ZymFieldUsage::EmptyFieldAccessHook& ZymFieldUsage::onEmptyFieldAccess() {
  return usage().onEmptyFieldAccess;
}

ZymFieldUsage::AsyncReferentDuringBuildHook& ZymFieldUsage::onAsyncReferentDuringBuild() {
  return usage().onAsyncReferentDuringBuild;
}

ZymFieldUsage::FramePhaseProbe& ZymFieldUsage::framePhaseProbe() { return usage().framePhaseProbe; }

QString ZymFieldUsage::shortenReferences(const std::optional<QStringList>& references) {
  if (!references || references->isEmpty()) return QStringLiteral("—");
  QString text = references->first();
  for (qsizetype i = 1; i < references->size(); ++i) {
    const QString& path = references->at(i);
    if (text.size() + 1 + path.size() > kReferencesTextLimit) {
      return text + QStringLiteral(",…+") + QString::number(references->size() - i);
    }
    text += QLatin1Char(',') + path;
  }
  return text;
}

void ZymFieldUsage::noteRequest(const QString& typeName, const QString& url,
                                const std::optional<QStringList>& references) {
  const QUrl parsed(url, QUrl::StrictMode);
  const QString path = parsed.isValid() && !parsed.path().isEmpty() ? parsed.path() : url;
  const QString entry =
      QStringLiteral("%1 %2 [ref: %3]").arg(typeName, path, shortenReferences(references));
  QStringList& recent = usage().recentRequests;
  recent.removeAll(entry);
  recent << entry;
  while (recent.size() > kRequestLogSize) recent.removeFirst();
}

QStringList ZymFieldUsage::recentRequests() { return usage().recentRequests; }

void ZymFieldUsage::reportEmptyFieldAccess(const QString& typeName, const QString& fieldName,
                                           const ZymDataItem* owner) {
  UsageState& state = usage();
  if (!state.onEmptyFieldAccess) return;
  const QString key = typeName + QLatin1Char('.') + fieldName;
  if (state.reportedEmpty.contains(key)) return;
  state.reportedEmpty.insert(key);
  // A copy: the hook may unset itself while it runs.
  const EmptyFieldAccessHook hook = state.onEmptyFieldAccess;
  hook(typeName, fieldName, owner);
}

void ZymFieldUsage::reportMissingReferent(const QString& typeName, const QString& fieldName,
                                          const ZymDataItem* owner) {
  reportEmptyFieldAccess(typeName, fieldName + QStringLiteral(":referent"), owner);
}

void ZymFieldUsage::reportAsyncReferentDuringBuild(const QString& typeName,
                                                   const QString& fieldName) {
  UsageState& state = usage();
  if (!state.onAsyncReferentDuringBuild) return;
  const std::optional<QString> phase = currentFramePhase();
  if (!phase) return;
  const QString key = typeName + QLatin1Char('.') + fieldName;
  if (state.reportedAsyncDuringBuild.contains(key)) return;
  state.reportedAsyncDuringBuild.insert(key);
  const AsyncReferentDuringBuildHook hook = state.onAsyncReferentDuringBuild;
  hook(typeName, fieldName, *phase);
}

std::optional<QString> ZymFieldUsage::currentFramePhase() {
  const FramePhaseProbe& probe = usage().framePhaseProbe;
  return probe ? probe() : std::nullopt;
}

}  // namespace zym
