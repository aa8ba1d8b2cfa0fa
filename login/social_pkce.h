#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace login {

// The alphabet of sign-in states and code verifiers: 64 characters, so one random index of
// six bits picks each character without bias.
inline constexpr char kSocialRandomAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";

// A source of indexes 0..63; the default draws from the system's cryptographically secure
// generator. Tests pass their own to check the mapping.
using SocialRandomIndex = std::function<std::uint32_t()>;
[[nodiscard]] SocialRandomIndex secureRandomIndex();

// `length` characters of the alphabet, each drawn independently.
[[nodiscard]] QString socialRandomText(int length,
                                       const SocialRandomIndex& next = secureRandomIndex());

// The S256 code challenge of a verifier (RFC 7636): SHA-256 of its UTF-8 bytes in URL-safe
// Base64 without padding.
[[nodiscard]] QString codeChallengeS256(const QString& codeVerifier);

// `bytes` random bytes of the secure generator as lower-case hexadecimal digits.
[[nodiscard]] QString secureRandomHex(int bytes);

}  // namespace login
