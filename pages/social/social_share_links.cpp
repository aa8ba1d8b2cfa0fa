#include "pages/social/social_share_links.h"

namespace pages::social {
namespace {

constexpr qsizetype kMaxIdLength = 256;

std::optional<QString> bounded(const QString& id) {
  if (id.isEmpty() || id.size() > kMaxIdLength) return std::nullopt;
  return id;
}

}  // namespace

std::optional<QString> SocialShareLinks::tryExtractPostId(const QString& path, const QString& id) {
  QString bare = path;
  while (bare.size() > 1 && bare.endsWith(QLatin1Char('/'))) {
    bare.chop(1);
  }
  static const QString prefix = QStringLiteral("/social/post/");
  if (bare.startsWith(prefix)) {
    return bounded(bare.mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
  }
  if (bare == QStringLiteral("/social/post")) {
    return bounded(id.trimmed());
  }
  return std::nullopt;
}

}  // namespace pages::social
