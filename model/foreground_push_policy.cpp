#include "model/foreground_push_policy.h"

#include "platform/preferences/preference_store.h"
#include "platform/reactive/completer.h"

#include <QRegularExpression>

#include <exception>

namespace model {

namespace {

// The end of the chain of showOnce calls; empty once its last call has finished.
std::optional<reactive::Completer<bool>>& chainTail() {
  static std::optional<reactive::Completer<bool>> tail;
  return tail;
}

void removeQuietly(preferences::PreferenceStore& store, const QString& key) {
  try {
    store.remove(key);
  } catch (const std::exception&) {
  }
}

}  // namespace

AutoLiveLineupsStore::AutoLiveLineupsStore(StoreProvider store)
    : store_(store ? std::move(store)
                   : StoreProvider([] { return preferences::PreferenceStore::instance(); })) {}

std::optional<QString> AutoLiveLineupsStore::keyFor(const QString& matchId) {
  static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
  const QString compact = QString(matchId).remove(QLatin1Char('-')).toLower();
  if (!hex32.match(compact).hasMatch() || compact == QString(32, QLatin1Char('0'))) {
    return std::nullopt;
  }
  return QString::fromLatin1(kKeyPrefix) + compact;
}

std::optional<bool> AutoLiveLineupsStore::hasShown(const QString& matchId) const {
  const auto key = keyFor(matchId);
  if (!key) return std::nullopt;
  try {
    return store_()->getBool(*key).value_or(false);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QCoro::Task<bool> AutoLiveLineupsStore::showOnce(QString matchId, std::function<bool()> stillWanted,
                                                 std::function<QCoro::Task<bool>()> show) {
  const std::optional<reactive::Completer<bool>> previous = chainTail();
  const reactive::Completer<bool> mine;
  chainTail() = mine;
  if (previous) (void)co_await *previous;
  bool result = false;
  try {
    result = co_await runOnce(std::move(matchId), std::move(stillWanted), std::move(show));
  } catch (...) {
    result = false;
  }
  mine.complete(true);
  if (chainTail() && chainTail()->isCompleted()) chainTail().reset();
  co_return result;
}

QCoro::Task<bool> AutoLiveLineupsStore::runOnce(QString matchId, std::function<bool()> stillWanted,
                                                std::function<QCoro::Task<bool>()> show) {
  const auto key = keyFor(matchId);
  if (!key) co_return false;
  const std::shared_ptr<preferences::PreferenceStore> store = store_();
  if (!stillWanted() || store->getBool(*key).value_or(false)) co_return false;
  try {
    store->setBool(*key, true);
  } catch (const std::exception&) {
    removeQuietly(*store, *key);
    co_return false;
  }
  bool shown = false;
  try {
    if (stillWanted()) shown = co_await show();
  } catch (...) {
    removeQuietly(*store, *key);
    throw;
  }
  if (!shown) removeQuietly(*store, *key);
  co_return shown;
}

}  // namespace model
