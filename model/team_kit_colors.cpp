#include "model/team_kit_colors.h"

#include "data_framework/transport/zym_api_exception.h"
#include "model/match_item.h"
#include "model/model_services.h"
#include "model/player_uniform_color.h"

#include <QRegularExpression>

#include <algorithm>

namespace model {
namespace {

constexpr std::size_t kCustomRowSize = 5;

bool isCustom(KitColor color) {
  const KitColorRow& presets = uniformPresetColors();
  return !uniformColorIsUnset(color) &&
         std::find(presets.begin(), presets.end(), color) == presets.end();
}

bool contains(const KitColorRow& row, KitColor color) {
  return std::find(row.begin(), row.end(), color) != row.end();
}

// Drops colours from the end of the row, sparing the kit's current colours (and the first
// `keepFirst` entries) while others are left.
void cutBack(KitColorRow& row, const KitColorRow& current, std::ptrdiff_t keepFirst = 0) {
  while (row.size() > kCustomRowSize) {
    auto victim = row.end() - 1;
    for (auto it = row.end(); it != row.begin() + keepFirst;) {
      --it;
      if (!contains(current, *it)) {
        victim = it;
        break;
      }
    }
    row.erase(victim);
  }
}

std::optional<std::uint32_t> colorValue(std::int64_t stored) {
  if (stored == 0) return std::nullopt;
  return static_cast<std::uint32_t>(stored);
}

// A server refusal as worded for users: when the text opens with one "a -> b" line and a
// blank line, the part after the blank line.
QString serverRefusalText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text = text.trimmed();
  const qsizetype gap = text.indexOf(QStringLiteral("\n\n"));
  if (gap > 0) {
    const QString head = text.left(gap);
    const QString rest = text.mid(gap + 2).trimmed();
    if (!head.contains(QLatin1Char('\n')) && head.contains(QStringLiteral(" -> ")) &&
        !rest.isEmpty()) {
      return rest;
    }
  }
  return text;
}

bool isConnectionFailure(const zym::ZymApiError& error) {
  const int code = error.code.value_or(-1);
  if (code == 1 || code == 2) return true;
  if (!error.errorType) return false;
  switch (*error.errorType) {
    case zym::ZymHttpFailureKind::connectionError:
    case zym::ZymHttpFailureKind::connectionTimeout:
    case zym::ZymHttpFailureKind::sendTimeout:
    case zym::ZymHttpFailureKind::receiveTimeout:
      return true;
    default:
      return false;
  }
}

}  // namespace

PlayerUniformColor::~PlayerUniformColor() = default;

std::optional<std::uint32_t> PlayerUniformColor::jerseyColorValue() const {
  return colorValue(jerseyColor());
}
std::optional<std::uint32_t> PlayerUniformColor::shortsColorValue() const {
  return colorValue(shortsColor());
}
std::optional<std::uint32_t> PlayerUniformColor::socksColorValue() const {
  return colorValue(socksColor());
}

bool uniformColorIsUnset(KitColor color) { return (color >> 24) == 0; }

QString uniformColorLabel(KitColor color) {
  return QStringLiteral("%1").arg(color & 0xffffffU, 6, 16, QLatin1Char('0'));
}

const KitColorRow& uniformPresetColors() {
  static const KitColorRow presets{4293212469U, 4294675456U, 4294826037U, 4282622023U,
                                   4278234305U, 4280191205U, 4281944491U, 4287505578U,
                                   4292352864U, 4294967295U, 4278190080U};
  return presets;
}

KitColorRow customColorRow(const KitColorRow& candidates, const KitColorRow& current,
                           bool newestFirst) {
  KitColorRow row;
  const auto take = [&](KitColor color) {
    if (isCustom(color) && !contains(row, color)) row.push_back(color);
  };
  if (newestFirst) {
    std::for_each(candidates.begin(), candidates.end(), take);
  } else {
    std::for_each(candidates.rbegin(), candidates.rend(), take);
  }
  std::for_each(current.begin(), current.end(), take);
  cutBack(row, current);
  return row;
}

void rememberCustomColor(KitColorRow& row, KitColor color, const KitColorRow& current) {
  if (!isCustom(color) || contains(row, color)) return;
  row.insert(row.begin(), color);
  // The colour just added stays: dropping it at once would lose the user's choice.
  cutBack(row, current, 1);
}

QString teamUniformDefaultName(int existingKits) {
  if (existingKits == 0) return QStringLiteral("Home kit");
  if (existingKits == 1) return QStringLiteral("Away kit");
  return QStringLiteral("Kit") + QLatin1Char(' ') + QString::number(existingKits + 1);
}

KitColorErrorText classifyKitColorError(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const UniformLiveMatchError&) {
    return KitColorErrorText::live;
  } catch (const zym::ZymApiException& e) {
    const int code = e.error().code.value_or(0);
    if (code == 403) return KitColorErrorText::forbidden;
    if (isConnectionFailure(e.error()) || code == 401) return KitColorErrorText::connectionOrRights;
    if (code >= 400 && code <= 499) return KitColorErrorText::serverRefusal;
    return KitColorErrorText::unconfirmed;
  } catch (const InvalidMatchUniformConfirmation&) {
    return KitColorErrorText::unconfirmed;
  } catch (...) {
  }
  return KitColorErrorText::generic;
}

QString kitErrorText(const std::exception_ptr& error) {
  const QString kitColors = QStringLiteral("Kit colors");
  switch (classifyKitColorError(error)) {
    case KitColorErrorText::forbidden:
      return QStringLiteral("Access denied") + QStringLiteral(": ") + kitColors;
    case KitColorErrorText::serverRefusal:
      try {
        std::rethrow_exception(error);
      } catch (const zym::ZymApiException& e) {
        return serverRefusalText(e.error().message.value_or(QString()));
      }
    case KitColorErrorText::unconfirmed:
      return QStringLiteral("Could not confirm that the kit color was saved. Refresh the screen.");
    case KitColorErrorText::live:
      return QStringLiteral(
          "The server does not yet support changing kits during a live match. Try again later.");
    case KitColorErrorText::connectionOrRights:
      return QStringLiteral(
          "Could not save the kit color. Check your connection and access rights.");
    case KitColorErrorText::generic:
      break;
  }
  return QStringLiteral("Cannot delete") + QStringLiteral(": ") + kitColors +
         QStringLiteral(" → ") + QStringLiteral("Matches");
}

bool shouldReportKitFailure(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const UniformLiveMatchError&) {
    return false;
  } catch (const zym::ZymApiException& e) {
    const int code = e.error().code.value_or(0);
    return !isConnectionFailure(e.error()) && !(code >= 400 && code <= 499);
  } catch (...) {
  }
  return true;
}

void reportKitFailure(const std::exception_ptr& error, const QString& stackTrace) {
  if (!shouldReportKitFailure(error)) return;
  const auto& report = ModelServices::current().reportFailure;
  if (report) report(error, stackTrace);
}

std::optional<int> matchStatusNumber(const MatchItem& match) {
  const zym::ZymValue* stored = match.fieldValues().find(QStringLiteral("status"));
  if (!stored || stored->isNull()) return std::nullopt;
  if (const auto* number = stored->intIf()) return static_cast<int>(*number);
  bool ok = false;
  const int parsed = stored->toText().trimmed().toInt(&ok);
  return ok ? std::optional<int>(parsed) : std::nullopt;
}

bool mayEditRosterOrKit(bool firstPermission, bool secondPermission,
                        std::optional<int> statusNumber) {
  if (statusNumber && *statusNumber >= 1 && *statusNumber <= 4) return firstPermission;
  return firstPermission || secondPermission;
}

}  // namespace model
