// Writes one record through ZymLocalDb, prints "written <id>" once the write call returned,
// then waits to be killed: what a crash or a power cut does to the program right after a
// write completed.
//
// usage: local_db_writer <directory> <id> [--lose-unsynced-writes] [--synchronous=<mode>]
//   --lose-unsynced-writes  writes not yet synced to disk are lost with the process (a power
//                           cut), not kept by the system's page cache
//   --synchronous=<mode>    overrides the store's PRAGMA synchronous after it opened (for the
//                           control case showing that the test notices a store that does
//                           not sync)
#include <unistd.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>
#include <exception>
#include <memory>

#include "data_framework/db/zym_local_db.h"
#include "data_framework/provider/zym_data_provider.h"
#include "data_framework/records/zym_data_client.h"
#include "data_framework/records/zym_data_field.h"
#include "tests/data_framework/db/writer/unsynced_write_vfs.h"
#include "tests/support/declared_record.h"

namespace {

class DurableNote final : public testsupport::DeclaredRecord<DurableNote> {
 public:
  void initialize() override {
    addField(std::make_shared<zym::ZymDataStringField>("id"), true);
    addField(std::make_shared<zym::ZymDataStringField>("text"));
  }
  [[nodiscard]] QString typeName() const override { return QStringLiteral("DurableNote"); }
};

int fail(const char* text) {
  std::fprintf(stderr, "local_db_writer: %s\n", text);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    return fail(
        "usage: local_db_writer <directory> <id> [--lose-unsynced-writes] "
        "[--synchronous=<mode>]");
  }
  QString synchronous;
  for (int i = 3; i < argc; ++i) {
    const QString option = QString::fromLocal8Bit(argv[i]);
    if (option == QStringLiteral("--lose-unsynced-writes")) {
      if (!testsupport::installUnsyncedWriteVfs()) {
        return fail("cannot install the VFS");
      }
    } else if (option.startsWith(QStringLiteral("--synchronous="))) {
      synchronous = option.mid(QStringLiteral("--synchronous=").size());
    } else {
      return fail("unknown option");
    }
  }
  QCoreApplication app(argc, argv);
  // Lives until the process is killed: nothing is closed, nothing checkpointed.
  std::unique_ptr<zym::ZymLocalDb> store;
  try {
    auto& client = zym::ZymDataClient::client();
    client.registerDataItem(std::make_shared<DurableNote>(),
                            std::make_shared<zym::ZymDataProvider>());
    store =
        std::make_unique<zym::ZymLocalDb>(zym::LocalDbOptions{QString::fromLocal8Bit(argv[1]), {}});
    QCoro::waitFor(store->init());
    if (!synchronous.isEmpty()) {
      QSqlQuery pragma(
          QSqlDatabase::database(store->storage().collection()->connectionName(), false));
      if (!pragma.exec(QStringLiteral("PRAGMA synchronous=%1").arg(synchronous))) {
        return fail("cannot change PRAGMA synchronous");
      }
    }
    auto note = std::make_shared<DurableNote>();
    note->setId(QString::fromLocal8Bit(argv[2]));
    note->setFieldValue("text", QStringLiteral("queued before the crash"));
    QCoro::waitFor(store->postItems({note}));
    std::printf("written %s\n", argv[2]);
    std::fflush(stdout);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
  for (;;) {
    pause();  // until the test kills the process
  }
}
