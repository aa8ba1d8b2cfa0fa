#include "data_framework/transport/zym_secret_scrub.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace zym {
namespace {

// Parts of key names that mark a secret, compared without case.
const QStringList& secretWords() {
  static const QStringList words = {
      QStringLiteral("password"), QStringLiteral("passwd"),        QStringLiteral("token"),
      QStringLiteral("secret"),   QStringLiteral("authorization"), QStringLiteral("credential"),
      QStringLiteral("payload"),  QStringLiteral("apikey"),        QStringLiteral("api_key"),
      QStringLiteral("cookie"),
  };
  return words;
}

// Whole key names (without case) that are secrets although the words above miss them.
const QStringList& secretKeys() {
  static const QStringList keys = {
      QStringLiteral("code"),    QStringLiteral("securitycode"), QStringLiteral("state"),
      QStringLiteral("smscode"), QStringLiteral("authcode"),     QStringLiteral("pin"),
  };
  return keys;
}

QString keyPattern() {
  // A key that contains a secret word, or ends in "code" (securityCode, authCode ...), or
  // is one of the whole secret keys.
  QStringList alternatives;
  for (const QString& word : secretWords()) {
    alternatives << QStringLiteral("[A-Za-z0-9_\\-]*") + QRegularExpression::escape(word) +
                        QStringLiteral("[A-Za-z0-9_\\-]*");
  }
  alternatives << QStringLiteral("[A-Za-z0-9_\\-]*code");
  for (const QString& key : secretKeys()) {
    alternatives << QRegularExpression::escape(key);
  }
  return QStringLiteral("(?:") + alternatives.join(QLatin1Char('|')) + QStringLiteral(")");
}

}  // namespace

bool zymIsSecretKey(const QString& key) {
  const QString lower = key.toLower();
  if (secretKeys().contains(lower) || lower.endsWith(QStringLiteral("code"))) {
    return true;
  }
  for (const QString& word : secretWords()) {
    if (lower.contains(word)) {
      return true;
    }
  }
  return false;
}

nlohmann::ordered_json zymScrubSecrets(const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      const bool secret = zymIsSecretKey(QString::fromStdString(it.key()));
      out[it.key()] = secret && !it.value().is_null() ? nlohmann::ordered_json(kHiddenSecret)
                                                      : zymScrubSecrets(it.value());
    }
    return out;
  }
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& element : value) {
      out.push_back(zymScrubSecrets(element));
    }
    return out;
  }
  return value;
}

nlohmann::ordered_json zymMaskAllValues(const nlohmann::ordered_json& value) {
  if (!value.is_object()) {
    return value.is_null() ? value : nlohmann::ordered_json(kHiddenSecret);
  }
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (auto it = value.begin(); it != value.end(); ++it) {
    out[it.key()] = it.value().is_null() ? it.value() : nlohmann::ordered_json(kHiddenSecret);
  }
  return out;
}

QString zymScrubSecretsInText(const QString& text) {
  static const QRegularExpression jsonMember(
      QStringLiteral("(\"") + keyPattern() +
          QStringLiteral("\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}\\]\\s]+)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression queryParameter(
      QStringLiteral("([?&;]") + keyPattern() + QStringLiteral("=)([^&#\\s]*)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression headerLine(
      QStringLiteral("((?:^|\\n)\\s*(?:authorization|cookie|set-cookie)\\s*:\\s*)([^\\n]*)"),
      QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  out.replace(jsonMember, QStringLiteral("\\1\"***\""));
  out.replace(queryParameter, QStringLiteral("\\1***"));
  out.replace(headerLine, QStringLiteral("\\1***"));
  return out;
}

}  // namespace zym
