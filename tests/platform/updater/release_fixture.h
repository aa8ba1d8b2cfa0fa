#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sodium.h>

#include <stdexcept>

namespace updatertest {

// An Ed25519 key pair made for one test.
struct SigningKey {
  QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
  QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

  SigningKey() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
  }

  [[nodiscard]] QByteArray publicKeyBase64() const { return publicKey.toBase64(); }

  // The detached signature of `data`, base64.
  [[nodiscard]] QByteArray sign(const QByteArray& data) const {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return signature.toBase64();
  }
};

// Writes `files` (relative path -> content) under `root`.
inline void writeFiles(const QString& root, const QMap<QString, QByteArray>& files) {
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    const QString path = QDir(root).filePath(it.key());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) {
      throw std::runtime_error("cannot write " + path.toStdString());
    }
  }
}

inline QByteArray readFileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A .tar.gz of `files`; `members` replaces the member list given to tar (for odd archives).
inline QByteArray makeArchive(const QMap<QString, QByteArray>& files,
                              const QStringList& extraTarArguments = {}) {
  QTemporaryDir dir;
  const QString content = dir.filePath(QStringLiteral("content"));
  QDir().mkpath(content);
  writeFiles(content, files);
  const QString archive = dir.filePath(QStringLiteral("release.tar.gz"));
  QProcess tar;
  QStringList arguments{QStringLiteral("-czf"), archive, QStringLiteral("-C"), content};
  arguments += extraTarArguments;
  arguments << QStringLiteral(".");
  tar.start(QStringLiteral("tar"), arguments);
  if (!tar.waitForFinished(30000) || tar.exitCode() != 0) {
    throw std::runtime_error("tar failed: " + tar.readAllStandardError().toStdString());
  }
  return readFileText(archive);
}

// A feed offering one release.
inline QByteArray appcastFor(const QString& version, const QString& url,
                             const QByteArray& signature, qsizetype length) {
  const QString signatureAttribute =
      signature.isEmpty()
          ? QString()
          : QStringLiteral(" r:edSignature=\"%1\"").arg(QString::fromLatin1(signature));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<rss version=\"2.0\" xmlns:r=\"urn:test:release\">\n"
             "<channel><title>Releases</title>\n"
             "<item><title>Old</title><r:version>0.9.0</r:version>"
             "<enclosure url=\"%2\" length=\"%3\"/></item>\n"
             "<item><title>Version %1</title>\n"
             "<enclosure url=\"%2\" r:version=\"%1\" r:shortVersionString=\"%1 (test)\" "
             "length=\"%3\"%4 type=\"application/octet-stream\"/>\n"
             "</item></channel></rss>\n")
      .arg(version, url, QString::number(length), signatureAttribute)
      .toUtf8();
}

}  // namespace updatertest
