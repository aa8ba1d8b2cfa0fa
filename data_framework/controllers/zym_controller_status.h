#pragma once

#include <QString>

namespace zym {

enum class ZymStatusKind { loading, success, error, empty };

// The state of a controller's list as its views show it: loading, success, error (with the
// text of the failure) or empty (the controller has closed).
class ZymControllerStatus final {
 public:
  [[nodiscard]] static ZymControllerStatus loading() {
    return ZymControllerStatus(ZymStatusKind::loading);
  }
  [[nodiscard]] static ZymControllerStatus success() {
    return ZymControllerStatus(ZymStatusKind::success);
  }
  [[nodiscard]] static ZymControllerStatus error(QString message) {
    return ZymControllerStatus(ZymStatusKind::error, std::move(message));
  }
  [[nodiscard]] static ZymControllerStatus empty() {
    return ZymControllerStatus(ZymStatusKind::empty);
  }

  [[nodiscard]] ZymStatusKind kind() const { return kind_; }
  [[nodiscard]] const QString& message() const { return message_; }
  [[nodiscard]] bool isLoading() const { return kind_ == ZymStatusKind::loading; }
  [[nodiscard]] bool isSuccess() const { return kind_ == ZymStatusKind::success; }
  [[nodiscard]] bool isError() const { return kind_ == ZymStatusKind::error; }
  [[nodiscard]] bool isEmpty() const { return kind_ == ZymStatusKind::empty; }

  [[nodiscard]] bool operator==(const ZymControllerStatus&) const = default;

 private:
  explicit ZymControllerStatus(ZymStatusKind kind, QString message = {})
      : kind_(kind), message_(std::move(message)) {}

  ZymStatusKind kind_;
  QString message_;
};

}  // namespace zym
