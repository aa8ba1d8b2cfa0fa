// local_backend: the local server as a program, for trying the application against it.
//
//   local_backend [--port 8085] [--database records.sqlite] [--seed seed.json]
//                 [--code <login>=<code>]... [--user <login>=<password>]...
//                 [--require-authorization]
//
// The seed file is a JSON map from server type name to a list of records.

#include "backend/local_backend.h"
#include "data_framework/records/zym_data_client.h"
#include "model/enums/enum_registration.h"
#include "model/generated/register_all_record_types.h"
#include "platform/runtime/bounded_json.h"

#include <nlohmann/json.hpp>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <functional>

#include <cstdio>

namespace {

bool loadSeed(backend::LocalBackend& server, const QString& path, QTextStream& err) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    err << "cannot read the seed file " << path << '\n';
    return false;
  }
  const QByteArray text = file.readAll();
  nlohmann::ordered_json seed;
  try {
    seed = runtime::parseBoundedJson(std::string_view(text.constData(), text.size()));
  } catch (const nlohmann::json::parse_error&) {
    seed = nullptr;
  }
  if (!seed.is_object()) {
    err << "the seed file must hold a JSON map from type name to a list of records\n";
    return false;
  }
  for (auto it = seed.begin(); it != seed.end(); ++it) {
    if (!it.value().is_array()) continue;
    for (const auto& record : it.value()) {
      if (record.is_object()) server.putRecord(QString::fromStdString(it.key()), record);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("local_backend"));
  QTextStream out(stdout);
  QTextStream err(stderr);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A local server of the object API and the sign-in API on 127.0.0.1."));
  parser.addHelpOption();
  const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                QStringLiteral("Port to listen on (0: any free port)."),
                                QStringLiteral("port"), QStringLiteral("8085"));
  const QCommandLineOption database(QStringLiteral("database"),
                                    QStringLiteral("SQLite file of the records (default: memory)."),
                                    QStringLiteral("file"));
  const QCommandLineOption seed(QStringLiteral("seed"),
                                QStringLiteral("JSON map of type name to records to start with."),
                                QStringLiteral("file"));
  const QCommandLineOption code(QStringLiteral("code"),
                                QStringLiteral("A sign-in code: <login>=<code>; may repeat."),
                                QStringLiteral("login=code"));
  const QCommandLineOption requireAuthorization(
      QStringLiteral("require-authorization"),
      QStringLiteral("Refuse object-API calls without a token this server issued."));
  const QCommandLineOption user(QStringLiteral("user"),
                                QStringLiteral("An account: <login>=<password>; may repeat."),
                                QStringLiteral("login=password"));
  parser.addOptions({port, database, seed, code, user, requireAuthorization});
  parser.process(app);

  backend::LocalBackendOptions options;
  options.databasePath = parser.value(database);
  options.requireAuthorization = parser.isSet(requireAuthorization);
  // Method and path only: headers and bodies may carry tokens, codes and passwords.
  options.onRequest = [&out](const backend::ReceivedRequest& request) {
    out << request.method << ' ' << request.path << Qt::endl;
  };
  backend::LocalBackend server(std::move(options));
  // The application's types give the server its fields: filters, dates, referents.
  server.registerTypes([](zym::ZymDataClient& registry) {
    model::registerEnumerations(registry);
    model::registerAllRecordTypes(registry, nullptr);
  });

  if (parser.isSet(seed) && !loadSeed(server, parser.value(seed), err)) return 2;
  // "<login>=<value>" pairs; a login holds no "=" (a code none either, a password may).
  const auto pairs = [&](const QCommandLineOption& option, const char* wanted, bool lastEquals,
                         const std::function<void(const QString&, const QString&)>& take) {
    for (const QString& entry : parser.values(option)) {
      const qsizetype split =
          lastEquals ? entry.lastIndexOf(QLatin1Char('=')) : entry.indexOf(QLatin1Char('='));
      if (split <= 0) {
        err << "--" << option.names().constFirst() << " wants " << wanted << '\n';
        return false;
      }
      take(entry.left(split), entry.mid(split + 1));
    }
    return true;
  };
  const bool pairsRead =
      pairs(
          code, "<login>=<code>", true,
          [&](const QString& login, const QString& value) { server.setPhoneCode(login, value); }) &&
      pairs(user, "<login>=<password>", false,
            [&](const QString& login, const QString& value) { server.addUser(login, value); });
  if (!pairsRead) return 2;

  bool portOk = false;
  const uint portNumber = parser.value(port).toUInt(&portOk);
  if (!portOk || portNumber > 65535 || !server.start(static_cast<quint16>(portNumber))) {
    err << "cannot listen on 127.0.0.1:" << parser.value(port) << '\n';
    return 1;
  }
  out << "local_backend listening on " << server.baseUrl() << Qt::endl;
  return app.exec();
}
