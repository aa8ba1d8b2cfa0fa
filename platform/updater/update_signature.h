#pragma once

#include <QByteArray>

#include <optional>

namespace updater {

// An Ed25519 public key from its base64 text; none when the text is not exactly one key.
[[nodiscard]] std::optional<QByteArray> decodeUpdatePublicKey(const QByteArray& base64);

// True only when `signatureBase64` is a valid Ed25519 signature of `data` by `publicKey`.
// An empty or malformed signature never verifies.
[[nodiscard]] bool verifyUpdateSignature(const QByteArray& data, const QByteArray& signatureBase64,
                                         const QByteArray& publicKey);

}  // namespace updater
