#include "controls/localization/zym_controls_localizations.h"

#include "data_framework/records/zym_date_helper.h"
#include "l10n/app_language.h"
#include "l10n/language_code.h"
#include "platform/datetime/date_time.h"

namespace zym {

const l10n::AppLocalizations& tranControls() { return l10n::AppLanguage::current(); }

std::unique_ptr<l10n::AppLocalizations> lookupZymControlsLocalizations(const QLocale& locale) {
  const QString code = l10n::languageCode(locale);
  if (code != QStringLiteral("en") && code != QStringLiteral("ru")) {
    throw l10n::UnsupportedLocaleError(
        QStringLiteral("The controls have no texts for the locale \"%1\"")
            .arg(locale.name())
            .toStdString());
  }
  return l10n::lookupAppLocalizations(locale);
}

namespace ZymDate {

bool isEmpty(const QDateTime& date) {
  static const QDateTime first(QDate(1955, 1, 1), QTime(0, 0), Qt::LocalTime);
  static const QDateTime last(QDate(8000, 1, 1), QTime(0, 0), Qt::LocalTime);
  return !date.isValid() || date < first || date > last;
}

QString format(const QDateTime& date, const QString& localeName) {
  if (!date.isValid() || ZymDateHelper::isEmptyDate(datetime::DateTime::fromQDateTime(date)))
    return {};
  const QLocale locale = localeName.isEmpty() ? QLocale() : QLocale(localeName);
  return locale.toString(date.date(), QStringLiteral("dd.MM.yyyy"));
}

}  // namespace ZymDate

}  // namespace zym
