// Runs each QtKeychain job to completion in a local event loop, bounded in time.
#include "keystore/qt_keychain_store.h"

#include <qt6keychain/keychain.h>

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <utility>

namespace ferrowyn {
namespace {

// Answers false when the job did not finish in time; the job then deletes itself when it does.
template <typename Job>
bool run(Job& job, std::chrono::milliseconds patience) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) loop.exec();
    return finished;
}

// Jobs are QObjects that may still be running after a time-out; they are released to delete
// themselves rather than destroyed under QtKeychain's feet.
template <typename Job>
struct JobDeleter {
    void operator()(Job* job) const {
        if (job) job->deleteLater();
    }
};

template <typename Job>
using JobHandle = std::unique_ptr<Job, JobDeleter<Job>>;

}  // namespace

QtKeychainStore::QtKeychainStore(QString service, QString entry, std::chrono::milliseconds patience)
    : service_(std::move(service)), entry_(std::move(entry)), patience_(patience) {}

SecretRead QtKeychainStore::read() {
    const JobHandle<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(service_));
    job->setAutoDelete(false);
    job->setKey(entry_);
    if (!run(*job, patience_)) return {SecretReadStatus::Unavailable, {}};
    if (job->error() == QKeychain::EntryNotFound) return {SecretReadStatus::NotFound, {}};
    if (job->error() != QKeychain::NoError) return {SecretReadStatus::Unavailable, {}};
    QByteArray data = job->binaryData();
    SecretRead result{SecretReadStatus::Found, data.toStdString()};
    data.fill('\0');
    return result;
}

Status QtKeychainStore::write(const std::string& secret) {
    const JobHandle<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(service_));
    job->setAutoDelete(false);
    job->setKey(entry_);
    QByteArray data(secret.data(), static_cast<qsizetype>(secret.size()));
    job->setBinaryData(data);
    data.fill('\0');
    if (!run(*job, patience_)) return Error{"the credential store did not answer in time"};
    if (job->error() != QKeychain::NoError) return Error{job->errorString().toStdString()};
    return {};
}

}  // namespace ferrowyn
