#include "platform/updater/update_signature.h"

#include <sodium.h>

namespace updater {
namespace {

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<QByteArray> strictBase64(const QByteArray& text, qsizetype expectedSize) {
  auto decoded =
      QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != expectedSize) {
    return std::nullopt;
  }
  return *decoded;
}

}  // namespace

std::optional<QByteArray> decodeUpdatePublicKey(const QByteArray& base64) {
  return strictBase64(base64, crypto_sign_PUBLICKEYBYTES);
}

bool verifyUpdateSignature(const QByteArray& data, const QByteArray& signatureBase64,
                           const QByteArray& publicKey) {
  if (!sodiumReady() || publicKey.size() != crypto_sign_PUBLICKEYBYTES) {
    return false;
  }
  const auto signature = strictBase64(signatureBase64, crypto_sign_BYTES);
  if (!signature) {
    return false;
  }
  return crypto_sign_verify_detached(
             reinterpret_cast<const unsigned char*>(signature->constData()),
             reinterpret_cast<const unsigned char*>(data.constData()),
             static_cast<unsigned long long>(data.size()),
             reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

}  // namespace updater
