#pragma once

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class QVariantAnimation;

namespace widgets {

// How an image fills its box: all of the box (cut at the edges) or all of the image.
enum class ImageFit { cover, contain };

// An image read from an address and drawn at a fixed size, faded in once it has arrived.
// Until then, and when it cannot be read, the fallback widget shows in its place. Reads are
// bounded in size and time; a failed read is not repeated by this widget.
class ZymCachedImage final : public QWidget {
  Q_OBJECT

 public:
  // Larger answers are not images this widget shows.
  static constexpr qsizetype kMaxImageBytes = 16 * 1024 * 1024;

  struct Options {
    QSize size{48, 48};
    ImageFit fit = ImageFit::cover;
    std::chrono::milliseconds fadeIn{250};
    Qt::Alignment alignment = Qt::AlignTop | Qt::AlignHCenter;
    // Clipped to the oval inscribed in the box (avatars).
    bool oval = false;
  };

  ZymCachedImage(QString address, Options options, QWidget* fallback = nullptr,
                 QWidget* parent = nullptr);
  ~ZymCachedImage() override;

  [[nodiscard]] const QString& address() const { return address_; }
  [[nodiscard]] bool hasImage() const { return !image_.isNull(); }

 signals:
  // The read ended: with the image shown, or without (the fallback stays).
  void finished(bool shown);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] QCoro::Task<> load();
  [[nodiscard]] QRectF imageRect() const;

  QString address_;
  Options options_;
  QPointer<QWidget> fallback_;
  QImage image_;
  double opacity_ = 1.0;
  QPointer<QVariantAnimation> fade_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace widgets
