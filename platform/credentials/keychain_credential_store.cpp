#include "platform/credentials/keychain_credential_store.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <utility>

namespace credentials {
namespace {

struct JobResult {
  QKeychain::Error error = QKeychain::NoError;
  QString errorString;
  QString text;
};

// Starts a job and resumes the caller on a later turn of the event loop with its result;
// QtKeychain may finish a job inside start() already.
struct JobAwaiter {
  QKeychain::Job* job;
  JobResult result;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    QObject::connect(job, &QKeychain::Job::finished, job, [this, handle](QKeychain::Job* finished) {
      result.error = finished->error();
      result.errorString = finished->errorString();
      if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished)) {
        result.text = read->textData();
      }
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    });
    job->start();
  }
  JobResult await_resume() { return std::move(result); }
};

template <typename Job>
std::unique_ptr<Job> makeJob(const QString& service, const QString& key) {
  auto job = std::make_unique<Job>(service);
  job->setAutoDelete(false);
  // Never keep a secret in a plain file when the keychain is missing.
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

[[noreturn]] void fail(const QString& what, const QString& key, const JobResult& result) {
  throw CredentialError(what + QStringLiteral(" ") + key + QStringLiteral(": ") +
                        result.errorString);
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value) {
  auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
  job->setTextData(value);
  JobAwaiter awaiter{job.get(), {}};
  const JobResult result = co_await awaiter;
  if (result.error != QKeychain::NoError) {
    fail(QStringLiteral("cannot store credential"), key, result);
  }
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
  JobAwaiter awaiter{job.get(), {}};
  const JobResult result = co_await awaiter;
  if (result.error == QKeychain::EntryNotFound) {
    co_return std::nullopt;
  }
  if (result.error != QKeychain::NoError) {
    fail(QStringLiteral("cannot read credential"), key, result);
  }
  co_return result.text;
}

QCoro::Task<> KeychainCredentialStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
  JobAwaiter awaiter{job.get(), {}};
  const JobResult result = co_await awaiter;
  if (result.error != QKeychain::NoError && result.error != QKeychain::EntryNotFound) {
    fail(QStringLiteral("cannot remove credential"), key, result);
  }
}

}  // namespace credentials
