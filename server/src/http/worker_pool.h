#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <memory>

namespace kelvory::server {

// Threads for slow pure work (password hashing) so the server's own thread keeps answering. The
// result comes back on the thread that owns the pool. Destroying the pool waits for running work;
// results not yet delivered are dropped.
class WorkerPool : public QObject
{
public:
    explicit WorkerPool(int threads, QObject *parent = nullptr) : QObject(parent) { m_pool.setMaxThreadCount(threads); }
    ~WorkerPool() override { m_pool.waitForDone(); }

    // Runs `work()` on a worker thread, then `then(result)` on the pool's own thread.
    template<typename Work, typename Then> void run(Work work, Then then)
    {
        auto shared = std::make_shared<std::pair<Work, Then>>(std::move(work), std::move(then));
        m_pool.start([this, shared] {
            auto result = std::make_shared<decltype(shared->first())>(shared->first());
            QMetaObject::invokeMethod(
                this, [shared, result] { shared->second(std::move(*result)); }, Qt::QueuedConnection);
        });
    }

private:
    QThreadPool m_pool;
};

} // namespace kelvory::server
