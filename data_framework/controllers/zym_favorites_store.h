#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <string>

namespace zym {

// Where controllers keep the user's favourite and recent item ids, per server type name.
// The user-settings controller implements it over the user's settings records on the
// server; ZymMemoryFavoritesStore keeps them for the run. Writes return at once and save
// in the background.
class ZymFavoritesStore {
 public:
  static constexpr int kMaxFavorites = 100;
  static constexpr int kMaxRecents = 25;

  virtual ~ZymFavoritesStore() = default;

  // In the order they were added.
  [[nodiscard]] virtual QStringList favoriteIds(const QString& typeName) const = 0;
  // Most recent first.
  [[nodiscard]] virtual QStringList recentIds(const QString& typeName) const = 0;

  // Nothing happens for an id that is there already; throws ZymFavoritesLimitError when the
  // type has kMaxFavorites ids.
  virtual void addFavoriteId(const QString& typeName, const QString& id) = 0;
  virtual void removeFavoriteId(const QString& typeName, const QString& id) = 0;
  // Puts the id first, keeping at most kMaxRecents.
  virtual void addRecentId(const QString& typeName, const QString& id) = 0;

  // Replace the stored ids (controllers drop the ids that no longer resolve to a record).
  virtual void storeFavoriteIds(const QString& typeName, const QStringList& ids) = 0;
  virtual void storeRecentIds(const QString& typeName, const QStringList& ids) = 0;

  // The rules every store keeps, on a list of ids; each tells whether the list changed.
  // Adds a favourite once (throws ZymFavoritesLimitError at kMaxFavorites).
  static bool addFavoriteTo(QStringList& ids, const QString& id);
  // Puts a recent id first, keeping at most kMaxRecents.
  static bool addRecentTo(QStringList& ids, const QString& id);

  // The application-wide store that controllers take when they have none of their own;
  // none until the application installs one.
  static void setApplicationStore(std::shared_ptr<ZymFavoritesStore> store);
  [[nodiscard]] static std::shared_ptr<ZymFavoritesStore> applicationStore();
};

class ZymFavoritesLimitError final : public std::exception {
 public:
  explicit ZymFavoritesLimitError(int limit);
  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return text_.c_str(); }

 private:
  QString message_;
  std::string text_;
};

}  // namespace zym
