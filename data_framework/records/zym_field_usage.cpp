#include "data_framework/records/zym_field_usage.h"

#include <QUrl>

namespace zym {

namespace {

constexpr int kRequestLogSize = 12;
constexpr int kReferencesTextLimit = 800;

}  // namespace

ZymFieldUsage::EmptyFieldAccessHook ZymFieldUsage::onEmptyFieldAccess;
ZymFieldUsage::AsyncReferentDuringBuildHook ZymFieldUsage::onAsyncReferentDuringBuild;
ZymFieldUsage::FramePhaseProbe ZymFieldUsage::framePhaseProbe;
QStringList ZymFieldUsage::recentRequests_;
QSet<QString> ZymFieldUsage::reportedEmpty_;
QSet<QString> ZymFieldUsage::reportedAsyncDuringBuild_;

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
  const QString entry = QStringLiteral("%1 %2 [ref: %3]")
                            .arg(typeName, path, shortenReferences(references));
  recentRequests_.removeAll(entry);
  recentRequests_ << entry;
  while (recentRequests_.size() > kRequestLogSize) recentRequests_.removeFirst();
}

QStringList ZymFieldUsage::recentRequests() { return recentRequests_; }

void ZymFieldUsage::reportEmptyFieldAccess(const QString& typeName, const QString& fieldName,
                                           const ZymDataItem* owner) {
  if (!onEmptyFieldAccess) return;
  const QString key = typeName + QLatin1Char('.') + fieldName;
  if (reportedEmpty_.contains(key)) return;
  reportedEmpty_.insert(key);
  // A copy: the hook may unset itself while it runs.
  const EmptyFieldAccessHook hook = onEmptyFieldAccess;
  hook(typeName, fieldName, owner);
}

void ZymFieldUsage::reportMissingReferent(const QString& typeName, const QString& fieldName,
                                          const ZymDataItem* owner) {
  reportEmptyFieldAccess(typeName, fieldName + QStringLiteral(":referent"), owner);
}

void ZymFieldUsage::reportAsyncReferentDuringBuild(const QString& typeName,
                                                   const QString& fieldName) {
  if (!onAsyncReferentDuringBuild) return;
  const std::optional<QString> phase = currentFramePhase();
  if (!phase) return;
  const QString key = typeName + QLatin1Char('.') + fieldName;
  if (reportedAsyncDuringBuild_.contains(key)) return;
  reportedAsyncDuringBuild_.insert(key);
  const AsyncReferentDuringBuildHook hook = onAsyncReferentDuringBuild;
  hook(typeName, fieldName, *phase);
}

std::optional<QString> ZymFieldUsage::currentFramePhase() {
  return framePhaseProbe ? framePhaseProbe() : std::nullopt;
}

void ZymFieldUsage::resetForTesting() {
  recentRequests_.clear();
  reportedEmpty_.clear();
  reportedAsyncDuringBuild_.clear();
}

}  // namespace zym
