#pragma once

#include <QWidget>

namespace widgets {

// The stand-in for a person's photo: a head-and-shoulders silhouette on a light disc, drawn
// at any size.
class PersonPhotoPlaceholder final : public QWidget {
  Q_OBJECT

 public:
  explicit PersonPhotoPlaceholder(QSize size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
