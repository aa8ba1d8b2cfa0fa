// Writes one preference and dies at once, without closing anything: what a crash or a kill
// does to the program right after a write returned.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "platform/preferences/preference_store.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: preference_writer <file> <key> <value>\n");
    return 2;
  }
  auto store = preferences::PreferenceStore::open(QString::fromLocal8Bit(argv[1]));
  store->setString(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  std::raise(SIGKILL);
  return 1;
}
