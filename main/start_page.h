#pragma once

#include <QWidget>

namespace zelvaro_main {

// The first page: the product name, centred.
class StartPage final : public QWidget {
  Q_OBJECT

 public:
  explicit StartPage(QWidget* parent = nullptr);
};

}  // namespace zelvaro_main
