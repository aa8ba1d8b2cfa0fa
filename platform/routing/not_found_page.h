#pragma once

#include <QLabel>
#include <QString>

namespace routing {

// The default unknown-route page: says which location has no page.
class NotFoundPage final : public QLabel {
  Q_OBJECT

 public:
  explicit NotFoundPage(const QString& location, QWidget* parent = nullptr);
};

}  // namespace routing
