#include "login/social_pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace login {

SocialRandomIndex secureRandomIndex() {
  return [] { return QRandomGenerator::system()->generate() & 63u; };
}

QString socialRandomText(int length, const SocialRandomIndex& next) {
  QString text;
  text.reserve(length);
  for (int i = 0; i < length; ++i) {
    text.append(QLatin1Char(kSocialRandomAlphabet[next() & 63u]));
  }
  return text;
}

QString codeChallengeS256(const QString& codeVerifier) {
  const QByteArray digest =
      QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(
      digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString secureRandomHex(int bytes) {
  QByteArray raw(bytes, Qt::Uninitialized);
  for (int i = 0; i < bytes; ++i) {
    raw[i] = static_cast<char>(QRandomGenerator::system()->generate() & 0xFFu);
  }
  return QString::fromLatin1(raw.toHex());
}

}  // namespace login
