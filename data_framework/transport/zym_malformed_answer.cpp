#include "data_framework/transport/zym_malformed_answer.h"

#include "data_framework/transport/zym_secret_scrub.h"

#include <QRegularExpression>

namespace zym {

namespace {

constexpr int kPreviewLength = 200;

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString ZymMalformedAnswer::kindName(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
      return QStringLiteral("null");
    case nlohmann::ordered_json::value_t::boolean:
      return QStringLiteral("boolean");
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
    case nlohmann::ordered_json::value_t::number_float:
      return QStringLiteral("number");
    case nlohmann::ordered_json::value_t::string:
      return QStringLiteral("string");
    case nlohmann::ordered_json::value_t::array:
      return QStringLiteral("array");
    case nlohmann::ordered_json::value_t::object:
      return QStringLiteral("object");
    case nlohmann::ordered_json::value_t::binary:
      return QStringLiteral("binary");
    case nlohmann::ordered_json::value_t::discarded:
      break;
  }
  return QStringLiteral("unknown");
}

QString ZymMalformedAnswer::preview(const nlohmann::ordered_json& answer) {
  static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
  // Hidden before cutting, so that a cut cannot leave half a secret unrecognised.
  QString text = zymScrubSecretsInText(
      answer.is_string() ? fromUtf8(answer.get_ref<const std::string&>())
                         : fromUtf8(zymScrubSecrets(answer).dump(
                               -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
  text = text.replace(whiteSpace, QStringLiteral(" ")).trimmed();
  if (text.size() > kPreviewLength) text = text.left(kPreviewLength) + QStringLiteral("...");
  return text;
}

ZymApiException ZymMalformedAnswer::error(const QString& detail, const Request& request,
                                          const nlohmann::ordered_json& answer) {
  const QString message =
      QStringLiteral("Сервер вернул ответ неожиданной формы. ") + detail +
      QStringLiteral(" Запрос: ") + request.url + QStringLiteral(". Тип данных: ") +
      request.dataTypeName + QStringLiteral(". Тип ответа: ") + kindName(answer) +
      QStringLiteral(".") + QStringLiteral(" Начало ответа: ") + preview(answer);
  return ZymApiException(ZymApiError{.code = zym_api_code::unexpectedAnswer, .message = message});
}

bool ZymMalformedAnswer::isUndecodable(const ZymApiError& error) {
  const int code = error.code.value_or(0);
  return code >= 200 && code <= 299;
}

ZymApiException ZymMalformedAnswer::undecodable(const ZymApiError& error, const Request& request) {
  return ZymMalformedAnswer::error(QStringLiteral("Ответ не является JSON."), request,
                                   error.message.value_or(QString()).toStdString());
}

}  // namespace zym
