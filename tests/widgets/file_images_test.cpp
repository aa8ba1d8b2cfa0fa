#include "widgets/file_images.h"
#include "data_framework/records/zym_data_client.h"
#include "model/file_item.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"
#include "widgets/person_photo_placeholder.h"
#include "widgets/zym_cached_image.h"

#include <QBuffer>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

QByteArray png(QColor colour) {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Answers each request with the body filed under its path and query, 404 for others.
class FileServer final {
 public:
  FileServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QList<QByteArray> line = socket->readLine().split(' ');
        requests << QString::fromUtf8(line.value(1));
        const auto found = bodies.constFind(QString::fromUtf8(line.value(1)));
        const QByteArray body = found != bodies.cend() ? *found : QByteArray("no such file");
        socket->write(
            (found != bodies.cend() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
            QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
    });
  }
  [[nodiscard]] QString address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
  }

  QMap<QString, QByteArray> bodies;
  QStringList requests;

 private:
  QTcpServer server_;
};

class FileImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zym::ZymDataClient::client().registerDataItem(std::make_shared<model::FileItem>());
  }

  static std::unique_ptr<model::FileItem> file(const QString& path) {
    auto item = std::make_unique<model::FileItem>();
    item->setFilePath(path);
    return item;
  }

  // Waits for the read to end; true when the image is shown.
  static bool shown(QWidget* widget) {
    auto* image = qobject_cast<widgets::ZymCachedImage*>(widget);
    if (image == nullptr) return false;
    QSignalSpy finished(image, &widgets::ZymCachedImage::finished);
    if (!testsupport::waitUntil([&] { return !finished.isEmpty(); }, 5s)) return false;
    return finished.first().first().toBool();
  }

  testsupport::ScopedDataContext context_;
  FileServer files_;
};

TEST_F(FileImagesTest, AFileWithoutAPathIsThePlaceholderOfTheGivenSize) {
  std::unique_ptr<QWidget> avatar(widgets::getImage(*file({}), 32, 40, files_.address()));
  ASSERT_NE(qobject_cast<widgets::PersonPhotoPlaceholder*>(avatar.get()), nullptr);
  EXPECT_EQ(avatar->size(), QSize(32, 40));
  EXPECT_TRUE(files_.requests.isEmpty());
}

TEST_F(FileImagesTest, AStoredPathIsReadFromTheServerAndDrawnRound) {
  files_.bodies.insert(QStringLiteral("/Api/GetStream?path=teams%2Fred%20kit.png"), png(Qt::red));
  std::unique_ptr<QWidget> avatar(
      widgets::getImage(*file(QStringLiteral("teams/red kit.png")), 48, 48, files_.address()));
  ASSERT_TRUE(shown(avatar.get())) << files_.requests.join(' ').toStdString();
  QTest::qWait(400);  // the fade-in
  const QImage drawn = avatar->grab().toImage();
  EXPECT_EQ(drawn.pixelColor(24, 24), QColor(Qt::red));
  EXPECT_EQ(drawn.pixelColor(1, 1).alpha(), 0);  // outside the oval
}

TEST_F(FileImagesTest, WhatIsNotAnImageLeavesThePlaceholder) {
  files_.bodies.insert(QStringLiteral("/broken.png"), QByteArray(2048, 'x'));
  for (const QString path : {QStringLiteral("/broken.png"), QStringLiteral("/missing.png")}) {
    SCOPED_TRACE(path.toStdString());
    std::unique_ptr<QWidget> avatar(
        widgets::getImage(*file(files_.address() + path), 48, 48, QStringLiteral("unused")));
    EXPECT_FALSE(shown(avatar.get()));
    const auto* placeholder = avatar->findChild<widgets::PersonPhotoPlaceholder*>();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->isHidden());
  }
}

}  // namespace
