#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zym {

// The light page header: icons on the left, the title (at most 3 lines), icons after the
// title and icons on the right.
class ZymLightAppBar final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString title;
    QList<QWidget*> leftIcons = {};
    QList<QWidget*> rightIcons = {};
    QList<QWidget*> titleIcons = {};
    QMargins titleIconsPadding = {};
    std::optional<QFont> titleFont = std::nullopt;  // 16, weight 500, "Inter"
    std::function<void()> onTap = {};
    std::optional<QMargins> padding = std::nullopt;
  };

  explicit ZymLightAppBar(Options options, QWidget* parent = nullptr);

  // The header's padding: given, else by which icon lists are empty.
  [[nodiscard]] static QMargins getPaddings(const Options& options);
  [[nodiscard]] QLabel* titleLabel() const { return title_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* title_;
  std::function<void()> onTap_;
};

// An icon button of the light header: 40 by 40, the icon at 20 in colorTertiary.c70 (a
// picture in colorPrimary) unless coloured, or what `builder` makes. A press reports its
// global position and size.
class ZymLigthAppBarIcon final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QIcon icon = {};
    // A picture file (SVG) used when there is no icon, tinted with the colour.
    QString svg = {};
    std::function<void()> onTap = {};
    std::function<void(QPointF globalPosition, QSize size)> onTapDown = {};
    std::optional<QColor> color = std::nullopt;
    std::optional<QColor> backColor = std::nullopt;
    std::optional<QColor> borderColor = std::nullopt;
    QMargins padding = {};
    int width = 40;
    int height = 40;
    std::function<QWidget*()> builder = {};
  };

  explicit ZymLigthAppBarIcon(Options options, QWidget* parent = nullptr);

  [[nodiscard]] QColor iconColor() const { return iconColor_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Options options_;
  QColor iconColor_;
};

// The body frame of a page: the page background, and the content centred between
// appMinWidth and appMaxWidth wide.
class BodyWrap final : public QWidget {
  Q_OBJECT

 public:
  explicit BodyWrap(QWidget* child, QWidget* parent = nullptr);

  [[nodiscard]] QWidget* child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* child_;
};

// A header that opens and closes a body; starts collapsed.
class ZymExpansionPanel final : public QWidget {
  Q_OBJECT

 public:
  ZymExpansionPanel(QWidget* widgetTop, QWidget* widgetBottom, QColor backColor, QColor borderColor,
                    QMargins margin = {}, std::optional<QColor> widgetTopColor = std::nullopt,
                    QWidget* parent = nullptr);

  [[nodiscard]] bool isExpanded() const { return expanded_; }
  void toggle();
  [[nodiscard]] QWidget* header() const { return header_; }
  [[nodiscard]] QLabel* arrow() const { return arrow_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restyle();

  QWidget* header_;
  QWidget* body_;
  QLabel* arrow_;
  QColor back_;
  QColor border_;
  bool expanded_ = false;
};

}  // namespace zym
