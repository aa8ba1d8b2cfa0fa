#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QBoxLayout;
class QGridLayout;

namespace zym {

// Children side by side in equal shares while wider than `rowMinWidth`, else one below the
// other (exactly `rowMinWidth` wide is a column); 10 apart.
class ZymRowToColumn final : public QWidget {
  Q_OBJECT

 public:
  explicit ZymRowToColumn(const QList<QWidget*>& children, int rowMinWidth = 300,
                          QWidget* parent = nullptr);

  [[nodiscard]] bool isRow() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QBoxLayout* layout_;
  int rowMinWidth_;
};

// Children in rows of `crossAxisCount` columns (or as many `itemWidth` wide columns as fit,
// at least one), each cell an equal share; the last row is filled with empty cells.
class ZymGrid final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    int crossAxisCount = 3;
    std::optional<double> itemWidth = std::nullopt;
    int verticalGap = 10;
    int horizontalGap = 10;
  };

  explicit ZymGrid(const QList<QWidget*>& children, Options options, QWidget* parent = nullptr);

  // The number of columns for an available width.
  [[nodiscard]] int columnsFor(int width) const;
  [[nodiscard]] int columns() const { return columns_; }
  // Empty cells that fill the last row.
  [[nodiscard]] int fillerCount() const { return fillers_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void relayout(int columns);

  QList<QWidget*> children_;
  Options options_;
  QGridLayout* grid_;
  QList<QWidget*> fillerWidgets_;
  int columns_ = 0;
  int fillers_ = 0;
};

// A rounded full-width rule in colorSecondary unless given a colour.
class ZymDivider final : public QWidget {
  Q_OBJECT

 public:
  explicit ZymDivider(int height = 1, QMargins margin = QMargins(0, 12, 0, 12),
                      std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

  [[nodiscard]] QColor color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QMargins margin_;
};

// A 20 by 20 round badge with a short black text.
class ZymCircle final : public QWidget {
  Q_OBJECT

 public:
  ZymCircle(QString text, QColor color, QColor borderColor, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
  QColor border_;
};

// A text that shrinks (never grows) until it fits its space; an empty text is a 1 by 1 box.
class ZymFitText final : public QLabel {
  Q_OBJECT

 public:
  explicit ZymFitText(const QString& text, QFont font = {}, QWidget* parent = nullptr);

  [[nodiscard]] double scale() const { return scale_; }
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fit();

  QFont base_;
  double scale_ = 1.0;
};

// A list item that uncovers its actions, behind it at the end side across `extentRatio` of
// its width, when it is dragged towards the start; without actions it is the child alone.
// A drag begins only once the pointer has moved by the drag distance.
class ZymSlidableItem final : public QWidget {
  Q_OBJECT

 public:
  ZymSlidableItem(QWidget* child, const QList<QWidget*>& actions, double extentRatio = 0.18,
                  QWidget* parent = nullptr);

  [[nodiscard]] bool isOpen() const { return offset_ != 0; }
  void close();
  [[nodiscard]] QWidget* actionPane() const { return pane_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  [[nodiscard]] int extent() const;

  QWidget* child_;
  QWidget* pane_ = nullptr;
  double extentRatio_;
  int offset_ = 0;  // 0 closed, -extent open
  int pressX_ = -1;
  int pressOffset_ = 0;
  bool dragging_ = false;
};

// Frosted glass: what the parent paints behind the view (its own background, without its
// other children) is blurred, tinted diagonally from `tint` at alpha 25 to alpha 20 (no tint
// when transparent), and the view drawn over it.
class ZymGlass final : public QWidget {
  Q_OBJECT

 public:
  ZymGlass(QWidget* child, QColor tint, double blurX = 10, double blurY = 10,
           QWidget* parent = nullptr);

  // The blurred backdrop as last painted.
  [[nodiscard]] const QImage& backdrop() const { return backdrop_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor tint_;
  double blurX_;
  double blurY_;
  QImage backdrop_;
};

// `view` behind frosted glass (ZymGlass).
[[nodiscard]] QWidget* asGlass(QWidget* view, QColor tint, double blurX = 10, double blurY = 10);

// The drag handle at the top of bottom sheets: 40 by 4, fully rounded, white at alpha 75,
// with 10 above and below.
class ModalBottomSheetTouchLine final : public QWidget {
  Q_OBJECT

 public:
  explicit ModalBottomSheetTouchLine(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Listeners notified together, in the order they were added.
class ZymListenable {
 public:
  using Listener = std::function<void()>;

  virtual ~ZymListenable() = default;

  // Stores the listener under a new id and gives the id.
  QString addListener(Listener listener);
  // Removes the listener of that id.
  void removeListener(const QString& id);
  void sendNotify() const;
  [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::pair<QString, Listener>> listeners_;
};

enum class FootBallCardStyle { yellow, red };

[[nodiscard]] QString toString(FootBallCardStyle style);
// The colour of a card: yellow in colorWarning, red in colorError.
[[nodiscard]] QColor cardColor(FootBallCardStyle style);

}  // namespace zym
