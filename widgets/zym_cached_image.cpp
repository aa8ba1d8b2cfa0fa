#include "widgets/zym_cached_image.h"

#include "platform/http/http_client.h"
#include "platform/runtime/fire_and_forget.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace widgets {
namespace {

using namespace std::chrono_literals;

http::HttpClient& imageClient() {
  static http::HttpClient client({.connectTimeout = 15s, .receiveTimeout = 30s});
  return client;
}

}  // namespace

ZymCachedImage::ZymCachedImage(QString address, Options options, QWidget* fallback, QWidget* parent)
    : QWidget(parent), address_(std::move(address)), options_(options), fallback_(fallback) {
  setFixedSize(options_.size);
  setAttribute(Qt::WA_TranslucentBackground);
  if (fallback_) {
    fallback_->setParent(this);
    fallback_->setGeometry(rect());
  }
  if (!address_.isEmpty()) runtime::fireAndForget(load());
}

ZymCachedImage::~ZymCachedImage() { *alive_ = false; }

QCoro::Task<> ZymCachedImage::load() {
  const std::weak_ptr<bool> alive = alive_;
  QImage image;
  try {
    http::HttpRequest request;
    request.url = QUrl(address_);
    auto send = imageClient().send(std::move(request));
    const http::HttpResponse response = co_await std::move(send);
    if (response.body.size() <= kMaxImageBytes) image = QImage::fromData(response.body);
  } catch (...) {
    // Not shown: the fallback stays.
  }
  if (!alive.lock()) co_return;
  if (image.isNull()) {
    emit finished(false);
    co_return;
  }
  image_ = std::move(image);
  if (fallback_) fallback_->hide();
  if (options_.fadeIn.count() > 0) {
    opacity_ = 0.0;
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(static_cast<int>(options_.fadeIn.count()));
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      opacity_ = value.toDouble();
      update();
    });
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
  }
  update();
  emit finished(true);
}

QRectF ZymCachedImage::imageRect() const {
  const QSizeF box = size();
  QSizeF drawn = image_.size();
  drawn.scale(
      box, options_.fit == ImageFit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  double x = (box.width() - drawn.width()) / 2;
  double y = (box.height() - drawn.height()) / 2;
  if (options_.alignment & Qt::AlignTop) y = 0;
  if (options_.alignment & Qt::AlignBottom) y = box.height() - drawn.height();
  if (options_.alignment & Qt::AlignLeft) x = 0;
  if (options_.alignment & Qt::AlignRight) x = box.width() - drawn.width();
  return {QPointF(x, y), drawn};
}

void ZymCachedImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (options_.oval) {
    QPainterPath oval;
    oval.addEllipse(QRectF(rect()));
    painter.setClipPath(oval);
  } else {
    painter.setClipRect(rect());
  }
  painter.setOpacity(opacity_);
  painter.drawImage(imageRect(), image_);
}

}  // namespace widgets
