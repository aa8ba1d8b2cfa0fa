#pragma once

#include <QString>

namespace zym {

// Framework-wide options shared by the helpers; instance() is the current context's.
class ZymDataOptions final {
 public:
  [[nodiscard]] static ZymDataOptions& instance();

  [[nodiscard]] const QString& dateFormat() const { return dateFormat_; }
  void setDateFormat(const QString& format) { dateFormat_ = format; }

 private:
  QString dateFormat_ = QStringLiteral("dd.MM.yy");
};

}  // namespace zym
