#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace http {

// Cancels calls of HttpClient. Shared by whoever may cancel and by the calls it guards; once
// cancelled it stays cancelled, and every call that takes it later fails at once.
class HttpCancelHandle final : public QObject {
  Q_OBJECT

 public:
  [[nodiscard]] static std::shared_ptr<HttpCancelHandle> create();

  // Aborts the calls in flight through this handle; they fail as cancelled with the reason
  // as their cause. A second call changes nothing.
  void cancel(const QString& reason = QStringLiteral("cancelled"));
  [[nodiscard]] bool isCancelled() const { return cancelled_; }
  [[nodiscard]] const QString& reason() const { return reason_; }

 signals:
  void cancelled();

 private:
  bool cancelled_ = false;
  QString reason_;
};

}  // namespace http
