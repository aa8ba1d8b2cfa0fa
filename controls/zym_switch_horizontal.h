#pragma once

#include "controls/control_options.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace zym {

// The track and knob of ZymSwitchHorizontal; the knob slides over 300 ms.
class ZymSwitchTrack final : public QWidget {
  Q_OBJECT

 public:
  ZymSwitchTrack(const ZymSwitchHorizontalStyle& style, bool value, QWidget* parent = nullptr);
  void setValue(bool value);
  // 0 at the left end, 1 at the right.
  [[nodiscard]] double knobPosition() const { return position_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ZymSwitchHorizontalStyle style_;
  bool value_;
  double position_;
  QVariantAnimation* animation_ = nullptr;
};

// A labelled two-state switch in a frame; a tap anywhere calls onTap, and the caller
// changes the value (setValue) and so the look.
class ZymSwitchHorizontal final : public QWidget {
  Q_OBJECT

 public:
  ZymSwitchHorizontal(bool value, QString label, std::function<void()> onTap,
                      QWidget* child = nullptr, ZymSwitchHorizontalStyle style = {},
                      QWidget* parent = nullptr);

  void setValue(bool value);
  [[nodiscard]] bool value() const { return value_; }
  [[nodiscard]] QLabel* label() const { return label_; }
  [[nodiscard]] ZymSwitchTrack* track() const { return track_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void applyLabelStyle();

  ZymSwitchHorizontalStyle style_;
  bool value_;
  std::function<void()> onTap_;
  QLabel* label_ = nullptr;
  ZymSwitchTrack* track_ = nullptr;
};

}  // namespace zym
