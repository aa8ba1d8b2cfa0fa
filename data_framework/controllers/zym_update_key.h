#pragma once

#include <QString>

namespace zym {

// The name under which views of one part of a screen register, so that a controller can
// rebuild that part alone. Keys are equal by name; a controller hands out one object per
// name (ZymBaseController::getUpdateKey).
class ZymUpdateKey final {
 public:
  explicit ZymUpdateKey(QString name) : name_(std::move(name)) {}

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] bool operator==(const ZymUpdateKey& other) const { return name_ == other.name_; }

 private:
  QString name_;
};

}  // namespace zym
