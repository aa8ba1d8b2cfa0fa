#include "tests/model/generated/registered_model.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"

#include "backend/local_backend.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "model/file_item.h"
#include "service/upload/upload_client.h"
#include "tests/model/generated/served_model.h"

namespace {

using json = nlohmann::ordered_json;

class FileItems : public modeltest::ServedModel {
 protected:
  std::shared_ptr<model::FileItem> file(const QString& name, const QByteArray& bytes,
                                        const QString& extension) {
    auto item = std::make_shared<model::FileItem>();
    item->newRecord();
    item->setName(name);
    item->setFileBytesWriteOnly(bytes);
    item->setExtensionWriteOnly(extension);
    return item;
  }
};

TEST_F(FileItems, BytesGoThroughTheThreeStepUpload) {
  const struct {
    QString name, extension, fileName, contentType;
    bool image;
  } cases[] = {
      {"logo", "png", "logo.png", "image/png", true},
      {"", "", "file.jpg", "image/jpeg", true},
      {"clip", ".MP4", "clip.MP4", "video/mp4", false},
  };
  for (const auto& c : cases) {
    server.clearRequestLog();
    const QByteArray bytes = QByteArray("bytes of ") + c.fileName.toUtf8();
    const auto item = file(c.name, bytes, c.extension);
    qint64 lastSent = 0, total = 0;
    testsupport::runTask(item->post(nullptr, [&](qint64 sent, qint64 all) {
      lastSent = sent;
      total = all;
    }));

    const auto asked = server.requestsTo("/upload/url");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query.queryItemValue("filename"), c.fileName);
    EXPECT_EQ(server.uploadedBytes(item->filePath()), bytes);
    const auto completed = server.requestsTo("/upload/complete");
    ASSERT_EQ(completed.size(), 1u);
    const json body = completed[0].json();
    EXPECT_EQ(body["contentType"], c.contentType.toStdString());
    EXPECT_FALSE(body["file"].contains("fileBytesWriteOnly"));
    EXPECT_TRUE(server.requestsTo("/Api/FileItem/Post").empty());

    EXPECT_EQ(item->state(), zym::ZymDataItemState::fill);
    EXPECT_EQ(item->size(), bytes.size());
    EXPECT_EQ(item->bucketName(), QStringLiteral("local"));
    EXPECT_EQ(item->filePathSmall().isEmpty(), !c.image) << c.fileName.toStdString();
    EXPECT_EQ(total, bytes.size());
    EXPECT_EQ(lastSent, bytes.size());
    EXPECT_TRUE(server.record("FileItem", item->id()).has_value());
  }
}

TEST_F(FileItems, AnItemWithoutBytesIsAPlainPost) {
  const auto item = file("note", {}, "pdf");
  testsupport::runTask(item->post());
  EXPECT_TRUE(server.requestsTo("/upload/url").empty());
  EXPECT_EQ(server.requestsTo("/Api/FileItem/Post").size(), 1u);
}

TEST_F(FileItems, AFailingStepIsReportedAsFailureAndLeavesTheItem) {
  const struct {
    QString path;
    const char* code;
  } cases[] = {
      {"/upload/url", "ZIZ-1/1"},
      {"/upload/complete", "ZIZ-1/3"},
  };
  for (const auto& c : cases) {
    server.clearScripts();
    server.clearRequestLog();
    server.failAlways(c.path, backend::BackendReply::error(500, "storage down"));
    const auto item = file("photo", "abc", "png");
    const QString idBefore = item->id();
    try {
      testsupport::runTask(item->post());
      ADD_FAILURE() << "the post succeeded with " << c.path.toStdString() << " failing";
    } catch (const upload::UploadFailure& failure) {
      EXPECT_TRUE(
          failure.message().endsWith(QStringLiteral("give support this code: ") + c.code + "."))
          << failure.message().toStdString();
    }
    EXPECT_EQ(server.requestsTo(c.path).size(), 3u);
    EXPECT_EQ(item->id(), idBefore);
    EXPECT_EQ(item->fileBytesWriteOnly(), QByteArray("abc"));
    EXPECT_NE(item->state(), zym::ZymDataItemState::fill);
    EXPECT_TRUE(item->filePath().isEmpty());
  }
}

TEST_F(FileItems, ACancelledTokenStopsBeforeAnyCall) {
  auto token = zym::ZymCancelToken::create();
  token->cancel();
  const auto item = file("photo", "abc", "png");
  EXPECT_THROW(testsupport::runTask(item->post(token)), zym::ZymOperationCancelled);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(FileItems, CompletionAnswerAndAddresses) {
  model::FileItem item;
  item.setId("old");
  item.applyCompletedUploadResponse(json{{"id", "outer"},
                                         {"result", {{"id", " inner "}, {"name", ""}}},
                                         {"name", "outer name"},
                                         {"thumbObject", "t"}},
                                    "video/mp4", "obj/1", 7);
  EXPECT_EQ(item.id(), QStringLiteral("inner"));
  EXPECT_EQ(item.name(), QStringLiteral("outer name"));
  EXPECT_EQ(item.filePath(), QStringLiteral("obj/1"));
  EXPECT_TRUE(item.filePathSmall().isEmpty());
  item.applyCompletedUploadResponse(
      json{{"objectName", "obj/2"}, {"isImage", true}, {"thumbObject", "t"}}, "application/pdf",
      "obj/1", 7);
  EXPECT_EQ(item.filePath(), QStringLiteral("obj/2"));
  EXPECT_EQ(item.filePathSmall(), QStringLiteral("t"));

  EXPECT_EQ(model::FileItem::contentTypeForExtension(".JPEG"), QStringLiteral("image/jpeg"));
  EXPECT_EQ(model::FileItem::contentTypeForExtension(".txt"),
            QStringLiteral("application/octet-stream"));
  EXPECT_EQ(model::FileItem::normalizeExtension(" svg ", ".jpg"), QStringLiteral(".svg"));

  model::FileItem stored;
  stored.setFilePath("a/b.png");
  stored.setFilePathMedium("a/b.m.png");
  stored.setBucketName("pub");
  const QString server = provider->serverUri();
  EXPECT_EQ(stored.globalFilePath(model::FileImageSize::small),
            server + "/Api/GetStream?path=a/b.png&bucketName=pub");
  EXPECT_EQ(stored.globalFilePath(model::FileImageSize::medium),
            server + "/Api/GetStream?path=a/b.m.png&bucketName=pub");
  stored.setFilePathLarge("https://cdn.example/x.png#frag");
  EXPECT_EQ(stored.globalFilePath(model::FileImageSize::large),
            QStringLiteral("https://cdn.example/x.png"));
}

}  // namespace
