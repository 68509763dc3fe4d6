/*
 * Stores session secrets in the system keyring through QtKeychain. Each operation makes one job
 * for the key under the configured store service, starts it through run, waits for its finished
 * signal, then turns the job's error into a value, nothing, or a SecureStoreError. A unique_ptr
 * with a deleteLater deleter owns every job, so the job outlives the wait and is freed later by
 * the event loop.
 */
#include "platform/keychain_secure_store.h"

#include "config.h"

#include <QMetaObject>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename Job> std::unique_ptr<Job, DeleteLater> makeJob(const QString &key)
{
    std::unique_ptr<Job, DeleteLater> job(new Job(QString::fromUtf8(AppConfig::storeService)));
    // With auto-delete off, the job survives its finished signal so error() and textData() can
    // still be read afterwards; the unique_ptr is then its only owner.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs the job to its end. The start is queued so that the finished signal, which some
// backends emit from within start(), always reaches the waiting coroutine.
QCoro::Task<> run(QKeychain::Job *job)
{
    QMetaObject::invokeMethod(
        job, [job] { job->start(); }, Qt::QueuedConnection);
    co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const QKeychain::Job &job)
{
    throw SecureStoreError(job.errorString().toStdString());
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    co_await run(job.get());
    // An absent entry reads as nothing rather than as a failure.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        fail(*job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    co_await run(job.get());
    // Deleting an absent entry counts as success, so remove may be repeated.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail(*job);
}
