#include "model/tournament_function.h"

#include "model/enums/client_enums.h"
#include "model/model_services.h"
#include "model/page_settings_item.h"
#include "model/page_settings_item_table.h"

#include <QRegularExpression>

namespace model {
namespace {

// Null while no page-settings controller is registered.
std::shared_ptr<PageSettingsItem> registeredPageSettings() {
  const auto& source = ModelServices::current().currentPageSettings;
  return source ? source() : nullptr;
}

std::shared_ptr<PageSettingsItemTable> rowOf(const std::shared_ptr<PageSettingsItem>& settings,
                                             int element) {
  if (!settings || settings->isEmpty()) return nullptr;
  for (const auto& row : settings->table().rows()) {
    if (row->intValue(QStringLiteral("pageElement")) == element) return row;
  }
  return nullptr;
}

}  // namespace

Argb colorFromText(const QString& text) {
  if (text.isEmpty()) return 0xffffffffU;
  QString digits = text;
  const qsizetype marker = text.indexOf(QStringLiteral("(0x"));
  if (marker >= 0) {
    const qsizetype start = marker + 3;
    const qsizetype end = text.indexOf(QLatin1Char(')'), start);
    digits = text.mid(start, end < 0 ? -1 : end - start);
  }
  static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{1,8}$"));
  if (!hex.match(digits).hasMatch()) return 0;
  bool ok = false;
  const uint value = digits.toUInt(&ok, 16);
  return ok ? value : 0;
}

std::optional<Argb> TournamentFunction::themeColor(
    EPageElementColor color, int element,
    std::optional<std::shared_ptr<PageSettingsItem>> current) {
  const auto settings = current ? *current : registeredPageSettings();
  const auto row = rowOf(settings, element);
  if (!row) return std::nullopt;
  return colorFromText(row->stringValue(rowField(color)));
}

std::optional<Argb> TournamentFunction::themeColorIfSet(EPageElementColor color, int element) {
  const auto row = rowOf(registeredPageSettings(), element);
  if (!row) return std::nullopt;
  const QString text = row->stringValue(rowField(color));
  if (text.trimmed().isEmpty()) return std::nullopt;
  return colorFromText(text);
}

}  // namespace model
