#pragma once

#include "tests/support/declared_record.h"
#include "tests/support/test_records.h"

// Record types for the request tests, a local back-end on 127.0.0.1 and a provider pointing
// at it, a retry clock that records its waits instead of sleeping, and the debug lines.

#include "backend/local_backend.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_exception.h"
#include "data_framework/records/zym_data_item.h"
#include "data_framework/records/zym_data_table.h"
#include "data_framework/records/zym_field_usage.h"
#include "data_framework/requests/zym_local_store_access.h"
#include "data_framework/transport/zym_api_exception.h"
#include "data_framework/transport/zym_cancel_token.h"
#include "data_framework/transport/zym_retry.h"
#include "data_framework/transport/zym_server_params.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/backend_provider.h"
#include "tests/support/event_loop.h"
#include "tests/support/scoped_data_context.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace requesttest {

using json = nlohmann::ordered_json;

template <class Self>
using Declared = testsupport::DeclaredRecord<Self>;

// The shared test record types the request tests read and post: a team in a stage of a
// tournament, with player rows and a sponsor of any type; extensible files (a row whose
// "extensionType" names RqPhoto is read as one).
using testrecords::RqCity;
using testrecords::RqFile;
using testrecords::RqPhoto;
using testrecords::RqPlayer;
using testrecords::RqStage;
using testrecords::RqTeam;
using testrecords::RqTournament;

// Saved one by one when several are posted, as files that upload their bytes first. Written
// by hand over the generated declaration: its own post, which the schema cannot state,
// records the ids instead of uploading.
class RqUpload final : public testrecords::RqUploadGenerated {
 public:
  static std::vector<QString>& ownPosts() {
    static std::vector<QString> posts;
    return posts;
  }
  [[nodiscard]] zym::ZymDataItemPtr getNewObject() const override {
    return std::make_shared<RqUpload>();
  }
  [[nodiscard]] QCoro::Task<> post() override {
    ownPosts().push_back(id());
    co_return;
  }
};

// The waits of the retry facility, recorded instead of slept.
inline std::vector<std::chrono::milliseconds>& recordedWaits() {
  static std::vector<std::chrono::milliseconds> waits;
  return waits;
}

[[nodiscard]] inline QCoro::Task<> recordWait(std::chrono::milliseconds delay) {
  recordedWaits().push_back(delay);
  co_return;
}

class RequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recordedWaits().clear();
    // The middle of the random range: every wait is exactly its nominal length.
    zym::ZymRetryClock::install(&recordWait, [] { return 0.5; });
    previousSink_ = runtime::setPrintSink([this](const QString& line) { lines_.append(line); });

    ASSERT_TRUE(server_.start());
    provider_ = testsupport::providerFor(server_);
    testsupport::registerTypes<RqCity, RqTournament, RqStage, RqPlayer, RqTeam, RqFile, RqPhoto,
                               RqUpload>(provider_, server_);
    RqUpload::ownPosts().clear();
  }

  void TearDown() override {
    server_.stop();
    runtime::setPrintSink(previousSink_);
  }

  template <class T>
  [[nodiscard]] static std::shared_ptr<T> cached(const QString& id) {
    return zym::ZymDataClient::client().getItemsFromCacheTyped<T>(id);
  }
  [[nodiscard]] static int cachedCount(const zym::ZymItemType& type) {
    return static_cast<int>(zym::ZymDataClient::client().getCachedItemIds(type).size());
  }
  [[nodiscard]] bool logged(const QString& fragment) const {
    for (const QString& line : lines_) {
      if (line.contains(fragment)) return true;
    }
    return false;
  }
  // Answers every read of the path with the raw body (content type JSON unless given).
  void answerWith(const QString& path, const QByteArray& body,
                  const QByteArray& contentType = "application/json; charset=utf-8") {
    server_.addRoute("POST", path, [body, contentType](const backend::ReceivedRequest&) {
      backend::BackendReply reply = backend::BackendReply::text(body);
      reply.contentType = contentType;
      return reply;
    });
  }

  // Runs the task and gives the API failure it ends with (fails the test when it succeeds).
  template <class T>
  [[nodiscard]] static zym::ZymApiError apiFailure(QCoro::Task<T> task) {
    try {
      (void)testsupport::runTask(std::move(task));
    } catch (const zym::ZymApiException& error) {
      return error.error();
    }
    ADD_FAILURE() << "expected a ZymApiException";
    return {};
  }

  testsupport::ScopedDataContext dataContext_;
  backend::LocalBackend server_;
  std::shared_ptr<zym::ZymDataProvider> provider_;
  QStringList lines_;
  runtime::PrintSink previousSink_;
};

}  // namespace requesttest
