#pragma once

#include <QString>

#include <optional>

namespace pages::social {

// Shared links of social posts.
class SocialShareLinks final {
 public:
  SocialShareLinks() = delete;

  // The post id of "/social/post/<id>" (trailing slashes ignored, the segment after the
  // prefix), or of "/social/post" with a non-empty `id`; none otherwise and for ids longer
  // than 256 characters.
  [[nodiscard]] static std::optional<QString> tryExtractPostId(const QString& path,
                                                               const QString& id);
};

}  // namespace pages::social
