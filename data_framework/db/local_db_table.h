#pragma once

#include "data_framework/db/local_db_collection.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zym {

// One named table of an open collection: JSON maps keyed by record id.
class LocalDbTable final {
 public:
  LocalDbTable(std::shared_ptr<LocalDbCollection> collection, QString name)
      : collection_(std::move(collection)), name_(std::move(name)) {}

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] const std::shared_ptr<LocalDbCollection>& collection() const { return collection_; }

  [[nodiscard]] std::vector<LocalDbRecord> readAll() const { return collection_->readAll(name_); }
  [[nodiscard]] std::vector<LocalDbRecord> read(const QStringList& ids) const {
    return collection_->read(name_, ids);
  }
  [[nodiscard]] std::optional<nlohmann::ordered_json> read(const QString& id) const {
    return collection_->read(name_, id);
  }
  [[nodiscard]] QStringList readableIds(const QStringList& ids) const {
    return collection_->readableIds(name_, ids);
  }
  void write(const QString& id, const nlohmann::ordered_json& value) const {
    collection_->write(name_, id, value);
  }
  void remove(const QStringList& ids) const { collection_->remove(name_, ids); }

 private:
  std::shared_ptr<LocalDbCollection> collection_;
  QString name_;
};

}  // namespace zym
