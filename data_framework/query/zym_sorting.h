#pragma once

#include <QString>

#include <vector>

namespace zym {

enum class ZymSortingDirection { ascending, descending };

// "ZymSortingDirection.ascending" / "ZymSortingDirection.descending".
[[nodiscard]] QString toString(ZymSortingDirection direction);

struct ZymSortingParam final {
  QString name = {};  // a field name or a dotted path through reference fields
  ZymSortingDirection direction = ZymSortingDirection::ascending;

  [[nodiscard]] bool operator==(const ZymSortingParam&) const = default;
};

// The ordered sort keys a controller keeps. Its text form, "orderNumber+,name-", is what
// request parameters carry as their sorting and what lists on the device are sorted by.
class ZymSorting final {
 public:
  ZymSorting() = default;

  void add(const QString& name, ZymSortingDirection direction = ZymSortingDirection::ascending);
  // Appends the keys of a sorting text. Empty pieces are skipped and pieces are not
  // trimmed: callers' texts are taken literally, as the server would take them.
  void addStringParams(const QString& text);
  void clear() { params_.clear(); }

  [[nodiscard]] QString toString() const;
  [[nodiscard]] bool isEmpty() const { return params_.empty(); }
  [[nodiscard]] bool isNotEmpty() const { return !params_.empty(); }
  [[nodiscard]] int length() const { return static_cast<int>(params_.size()); }
  [[nodiscard]] const std::vector<ZymSortingParam>& params() const { return params_; }

 private:
  std::vector<ZymSortingParam> params_;
};

}  // namespace zym
