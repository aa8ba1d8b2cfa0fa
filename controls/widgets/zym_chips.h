#pragma once

#include "controls/control_options.h"

#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace zym {

// A selectable filter chip. A selected chip with an icon shows a cross (which runs onClose)
// instead of the icon; a chip without an icon never shows a cross.
class ZymMainChips final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString text;
    bool selected = false;
    ZymFilterChipsStyle style = {};
    QIcon icon = {};
    std::function<void()> onTap = {};
    std::function<void()> onClose = {};
    QMargins margin = {};
    QMargins padding = QMargins(10, 8, 10, 8);
    std::optional<int> maxWidth = std::nullopt;
    std::optional<int> count = std::nullopt;  // shown after the caption
    std::optional<int> height = std::nullopt;
  };

  explicit ZymMainChips(Options options, QWidget* parent = nullptr);

  [[nodiscard]] QLabel* caption() const { return caption_; }
  [[nodiscard]] QLabel* iconLabel() const { return icon_; }
  [[nodiscard]] QPushButton* closeButton() const { return close_; }
  [[nodiscard]] QColor background() const { return background_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Options options_;
  QLabel* caption_;
  QLabel* icon_ = nullptr;
  QPushButton* close_ = nullptr;
  QColor background_;
};

// A removable chip of a chosen item: its text and a cross that runs onTap.
class HorChipsItem final : public QWidget {
  Q_OBJECT

 public:
  HorChipsItem(const QString& text, std::function<void()> onRemove, ZymFilterChipsStyle style = {},
               int maxWidth = 200, QWidget* parent = nullptr);

  [[nodiscard]] QPushButton* closeButton() const { return close_; }

 private:
  QPushButton* close_;
};

// Selectable text that copies itself on a long press (and says so in a notice).
class ZymText final : public QLabel {
  Q_OBJECT

 public:
  explicit ZymText(const QString& text, QMargins padding = {}, QWidget* parent = nullptr);

  // What a long press does.
  void copyToClipboard();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  qint64 pressedAt_ = -1;
};

}  // namespace zym
