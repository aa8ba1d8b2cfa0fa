#include "service/server_hosts.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "data_framework/transport/zym_server_params.h"
#include "platform/preferences/preference_store.h"
#include "platform/runtime/bounded_json.h"
#include "platform/runtime/debug_print.h"

namespace service {
namespace {

// Settings and stored records come from outside: bounded before they are parsed.
constexpr qsizetype kMaxSettingChars = 256 * 1024;
constexpr std::size_t kMaxEntries = 256;
constexpr int kMaxSettingDepth = 8;

struct State {
  std::optional<std::vector<ServerEntryPoint>> builtIn;
  std::optional<std::vector<ServerEntryPoint>> customEntries;
  std::optional<QSet<QString>> reserveHosts;
  std::optional<QString> lastRaceWinner;
  std::map<QString, ServerEntryPoint> knownEntries;
  std::map<QString, double> rtt;
};

State& state() {
  static State s;
  return s;
}

std::optional<std::vector<ServerEntryPoint>> parseEntries(const QString& text) {
  if (text.isEmpty() || text.size() > kMaxSettingChars) {
    return std::nullopt;
  }
  nlohmann::ordered_json decoded;
  try {
    decoded = runtime::parseBoundedJson(text.toStdString(), kMaxSettingDepth);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!decoded.is_array()) {
    return std::nullopt;
  }
  std::vector<ServerEntryPoint> result;
  for (const auto& element : decoded) {
    if (result.size() >= kMaxEntries) break;
    if (auto entry = ServerEntryPoint::fromJson(element)) {
      result.push_back(*entry);
    }
  }
  if (result.empty()) {
    return std::nullopt;
  }
  return result;
}

void registerList(const std::vector<ServerEntryPoint>& list) {
  auto servers = zym::ZymServerOptions::availableServers();
  if (!servers) {
    servers = std::make_shared<zym::ZymServerParams>();
    zym::ZymServerOptions::setAvailableServers(servers);
  }
  for (const auto& entry : list) {
    state().knownEntries.insert_or_assign(ServerHosts::_normalize(entry.url), entry);
    if (!servers->contains(entry.url)) {
      servers->add(entry.url, QStringLiteral("main"));
    }
  }
}

QString signatureOf(const std::vector<ServerEntryPoint>& list) {
  QStringList parts;
  for (const auto& entry : list) parts << entry.signature();
  return parts.join(QLatin1Char(';'));
}

preferences::PreferenceStore* store() {
  try {
    return preferences::PreferenceStore::instance().get();
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[failover] preferences unavailable: ") +
                        QString::fromUtf8(error.what()));
    return nullptr;
  }
}

void writeQuietly(const QString& key, const nlohmann::ordered_json& value) {
  try {
    if (auto* prefs = store()) prefs->setValue(key, value);
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[failover] could not store ") + key + QStringLiteral(": ") +
                        QString::fromUtf8(error.what()));
  }
}

std::optional<QString> readText(const QString& key) {
  auto* prefs = store();
  if (!prefs) return std::nullopt;
  return prefs->getString(key);
}

}  // namespace

const std::vector<ServerEntryPoint>& ServerHosts::builtIn() {
  auto& s = state();
  if (!s.builtIn) {
    s.builtIn = parseEntries(qEnvironmentVariable("ZELVARO_SERVER_ENTRY_POINTS").trimmed())
                    .value_or(std::vector<ServerEntryPoint>{});
    registerList(*s.builtIn);
  }
  return *s.builtIn;
}

void ServerHosts::setBuiltIn(std::vector<ServerEntryPoint> entries) {
  state().builtIn = std::move(entries);
  registerList(*state().builtIn);
}

QString ServerHosts::hostOf(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return {};
  return url.host();
}

QString ServerHosts::_normalize(const QString& address) {
  QString result = address.trimmed();
  while (result.endsWith(QLatin1Char('/'))) result.chop(1);
  return result;
}

std::vector<ServerEntryPoint> ServerHosts::entries() {
  const auto& s = state();
  if (s.customEntries) return *s.customEntries;
  return builtIn();
}

std::optional<ServerEntryPoint> ServerHosts::entryOf(const QString& address) {
  const QString key = _normalize(address);
  for (const auto& entry : entries()) {
    if (_normalize(entry.url) == key) return entry;
  }
  for (const auto& entry : builtIn()) {
    if (_normalize(entry.url) == key) return entry;
  }
  const auto known = state().knownEntries.find(key);
  if (known != state().knownEntries.end()) return known->second;
  return std::nullopt;
}

bool ServerHosts::isMainEntry(const QString& address) { return entryOf(address).has_value(); }

bool ServerHosts::isReserve(const QString& address) {
  const auto entry = entryOf(address);
  return entry && entry->reserve;
}

bool ServerHosts::isUsable(const QString& address) {
  const QString key = _normalize(address);
  for (const auto& entry : entries()) {
    if (_normalize(entry.url) != key) continue;
    if (!entry.reserve) return entry.region == QStringLiteral("ru");
    const auto& filter = state().reserveHosts;
    return !filter || filter->contains(hostOf(entry.url));
  }
  return false;
}

QStringList ServerHosts::rotation(const QString& base) {
  std::optional<ServerEntryPoint> baseEntry;
  if (!base.isEmpty()) baseEntry = entryOf(base);
  struct Candidate {
    ServerEntryPoint entry;
    std::size_t index;
    std::optional<double> rtt;
    int rank;
  };
  std::vector<Candidate> candidates;
  const auto list = entries();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!isUsable(entry.url)) continue;
    if (baseEntry && entry.url == baseEntry->url) continue;
    const int rank =
        (entry.sni ? 1 : 0) + (baseEntry && entry.gateway == baseEntry->gateway ? 2 : 0);
    candidates.push_back({entry, i, rttOf(entry.url), rank});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.entry.reserve != b.entry.reserve) return !a.entry.reserve;
                     if (a.entry.priority != b.entry.priority)
                       return a.entry.priority < b.entry.priority;
                     if (a.rtt && b.rtt && *a.rtt != *b.rtt) return *a.rtt < *b.rtt;
                     if (a.rtt.has_value() != b.rtt.has_value()) return a.rtt.has_value();
                     if (a.rank != b.rank) return a.rank < b.rank;
                     return a.index < b.index;
                   });
  QStringList result;
  if (!base.isEmpty()) {
    if (!baseEntry) {
      result << _normalize(base);
    } else if (isUsable(baseEntry->url)) {
      result << baseEntry->url;
    }
  }
  for (const auto& candidate : candidates) result << candidate.entry.url;
  return result;
}

QStringList ServerHosts::usable() { return rotation(QString()); }

void ServerHosts::noteRtt(const QString& address, std::optional<std::chrono::microseconds> time,
                          std::chrono::milliseconds penalty) {
  const QString host = hostOf(address);
  if (host.isEmpty()) return;
  const double sample =
      time ? static_cast<double>(time->count()) / 1000.0 : static_cast<double>(penalty.count());
  auto& rtt = state().rtt;
  const auto found = rtt.find(host);
  if (found == rtt.end()) {
    rtt.emplace(host, sample);
  } else {
    found->second = found->second + (sample - found->second) * 0.3;
  }
}

std::optional<double> ServerHosts::rttOf(const QString& address) {
  const auto found = state().rtt.find(hostOf(address));
  if (found == state().rtt.end()) return std::nullopt;
  return found->second;
}

bool ServerHosts::applyEntryPointsSetting(const std::optional<QString>& setting) {
  const QString before = signatureOf(entries());
  state().customEntries = parseEntries(setting.value_or(QString()).trimmed());
  const auto current = entries();
  registerList(current);
  return signatureOf(current) != before;
}

bool ServerHosts::applyReserveSetting(const std::optional<QString>& setting) {
  const QString text = setting.value_or(QString()).trimmed().toLower();
  std::optional<QSet<QString>> filter;
  if (text == QStringLiteral("off") || text == QStringLiteral("0") ||
      text == QStringLiteral("false")) {
    filter = QSet<QString>();
  } else if (text.isEmpty() || text == QStringLiteral("on") || text == QStringLiteral("all") ||
             text == QStringLiteral("1") || text == QStringLiteral("true")) {
    filter = std::nullopt;
  } else {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QSet<QString> hosts;
    for (QString item : text.left(kMaxSettingChars).split(separators, Qt::SkipEmptyParts)) {
      if (!item.contains(QStringLiteral("://"))) item = QStringLiteral("https://") + item;
      hosts.insert(hostOf(item));
    }
    filter = hosts;
  }
  if (filter == state().reserveHosts) return false;
  state().reserveHosts = filter;
  return true;
}

QCoro::Task<> ServerHosts::updateEntryPointsSetting(std::optional<QString> setting) {
  applyEntryPointsSetting(setting);
  writeQuietly(kEntryPointsKey, setting.value_or(QString()).toStdString());
  co_return;
}

QCoro::Task<> ServerHosts::updateReserveSetting(std::optional<QString> setting) {
  applyReserveSetting(setting);
  writeQuietly(kReserveHostsKey, setting.value_or(QString()).toStdString());
  co_return;
}

QCoro::Task<> ServerHosts::loadPersisted() {
  try {
    applyEntryPointsSetting(readText(kEntryPointsKey));
    applyReserveSetting(readText(kReserveHostsKey));
    auto* prefs = store();
    if (!prefs) co_return;
    auto raw = prefs->value(kRaceKey);
    if (!raw) co_return;
    nlohmann::ordered_json record = *raw;
    // An older version may have kept the record as text.
    if (record.is_string()) {
      const auto text = record.get<std::string>();
      if (text.size() > static_cast<std::size_t>(kMaxSettingChars)) co_return;
      record = runtime::parseBoundedJson(text, kMaxSettingDepth);
    }
    if (!record.is_object() || record.empty() ||
        runtime::jsonDeeperThan(record, kMaxSettingDepth)) {
      co_return;
    }
    if (record.contains("winner") && record["winner"].is_string()) {
      const QString winner = QString::fromStdString(record["winner"].get<std::string>());
      if (!winner.isEmpty()) state().lastRaceWinner = winner;
    }
    if (record.contains("rtt") && record["rtt"].is_object()) {
      std::size_t taken = 0;
      for (const auto& [host, value] : record["rtt"].items()) {
        if (++taken > kMaxEntries) break;
        if (!value.is_number()) continue;
        const double ms = value.get<double>();
        if (!std::isfinite(ms)) continue;
        state().rtt.try_emplace(QString::fromStdString(host), ms);
      }
    }
  } catch (const std::exception& error) {
    runtime::debugPrint(QStringLiteral("[failover] stored entry points unreadable: ") +
                        QString::fromUtf8(error.what()));
  }
}

QCoro::Task<> ServerHosts::persistRace(QString winner) {
  state().lastRaceWinner = winner;
  nlohmann::ordered_json rtt = nlohmann::ordered_json::object();
  for (const auto& [host, ms] : state().rtt) {
    rtt[host.toStdString()] = static_cast<std::int64_t>(std::llround(ms));
  }
  writeQuietly(kRaceKey, {{"winner", winner.toStdString()}, {"rtt", rtt}});
  co_return;
}

std::optional<QString> ServerHosts::lastRaceWinner() { return state().lastRaceWinner; }

std::optional<QSet<QString>> ServerHosts::reserveHosts() { return state().reserveHosts; }

void ServerHosts::resetForTests() { state() = State{}; }

}  // namespace service
