#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

#include <chrono>
#include <optional>

class QGraphicsOpacityEffect;
class QPainter;
class QVariantAnimation;

namespace zym {

// The angles of the progress ring. Over one cycle of 720 ticks the arc grows from nothing
// to a full turn (360 ticks) and shrinks back (360 ticks), turning all the while; the growth
// and the shrinking are equal, so the arc does not drift from cycle to cycle.
struct ZymRingAngles final {
  double startAngle = 0;  // degrees
  double endAngle = 0;    // degrees
  double phase = 0;       // 0 .. 360 in steps of 0.5

  void tick();
  [[nodiscard]] double sweep() const { return endAngle - startAngle; }
};

// Draws the ring: a base circle and three arcs (main, inner, mirrored outer), or in percent
// mode a main arc of 3.6 degrees per percent from angle 0.
struct OpenPainter final {
  double value = 0;
  double startAngle = 0;
  double endAngle = 0;
  bool percentMode = false;

  void paint(QPainter& painter, const QSizeF& size) const;
};

// The animated ring of the progress view (210 by 210) with an optional centred label. It
// stays invisible until `delay` has passed, then fades in over 500 ms, so short waits show
// nothing.
class ZymProgressBar final : public QWidget {
  Q_OBJECT

 public:
  explicit ZymProgressBar(QString text = {},
                          std::chrono::milliseconds delay = std::chrono::seconds(1),
                          QWidget* parent = nullptr);

  [[nodiscard]] const ZymRingAngles& angles() const { return angles_; }
  [[nodiscard]] double opacity() const;
  [[nodiscard]] QSize sizeHint() const override { return {210, 210}; }

  // One animation step (the animation calls it on every frame).
  void tick();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  ZymRingAngles angles_;
  double value_ = 0;
  QVariantAnimation* animation_;
  QGraphicsOpacityEffect* fade_;
};

// The small spinning circle of lists, tables and panels while they load.
class ZymSimpleProgressBar final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<QColor> backgroundColor = std::nullopt;  // track: colorPrimary
    std::optional<QColor> valueColor = std::nullopt;       // arc: colorSecondary
    std::optional<double> size = std::nullopt;             // 30
    std::optional<double> strokeWidth = std::nullopt;      // 2
    std::chrono::milliseconds delay{0};
    bool noAnimation = false;
  };

  explicit ZymSimpleProgressBar(Options options, QWidget* parent = nullptr);

  [[nodiscard]] QColor trackColor() const { return track_; }
  [[nodiscard]] QColor arcColor() const { return arc_; }
  [[nodiscard]] double strokeWidth() const { return stroke_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  QColor track_;
  QColor arc_;
  double stroke_;
  int angle_ = 0;
};

}  // namespace zym
