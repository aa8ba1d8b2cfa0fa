#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zym {

class ZymDataField;
class ZymDataProvider;

// The fields of one record type, in the order the type declared them. A later field of the
// same name replaces the earlier object and keeps its position.
class ZymFieldList final {
 public:
  using FieldPtr = std::shared_ptr<ZymDataField>;

  void add(FieldPtr field);
  void clear();

  [[nodiscard]] int size() const { return static_cast<int>(fields_.size()); }
  [[nodiscard]] bool isEmpty() const { return fields_.empty(); }
  [[nodiscard]] const ZymDataField* at(int position) const { return fields_[position].get(); }
  [[nodiscard]] const std::vector<FieldPtr>& fields() const { return fields_; }
  [[nodiscard]] QStringList names() const;

  [[nodiscard]] int indexOf(const QString& name) const;
  // JSON keys arrive as UTF-8: looked up without making a QString.
  [[nodiscard]] int indexOf(std::string_view utf8Name) const;
  [[nodiscard]] const ZymDataField* find(const QString& name) const;
  [[nodiscard]] const ZymDataField* find(std::string_view utf8Name) const;
  [[nodiscard]] bool contains(const QString& name) const { return indexOf(name) >= 0; }

  [[nodiscard]] auto begin() const { return fields_.begin(); }
  [[nodiscard]] auto end() const { return fields_.end(); }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>()(text);
    }
  };

  std::vector<FieldPtr> fields_;
  QHash<QString, int> byName_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> byUtf8Name_;
};

// The registration parameters of a type: "PrimaryKeyField" (empty text: the type has
// none) and "RemoteProvider".
struct ZymParamList {
  QString primaryKeyField;
  std::shared_ptr<ZymDataProvider> remoteProvider;
};

}  // namespace zym
