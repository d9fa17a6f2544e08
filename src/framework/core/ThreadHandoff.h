// Work handed between threads through Qt's own queues: a thread pool's tasks, a call posted to
// an object's thread, the wait for a pool to finish. Qt synchronises these on futexes that
// ThreadSanitizer cannot see; under it, every hand-over here is announced to the tool, so that
// what a task reads of what its sender wrote is not taken for a race (and a real race, outside
// these hand-overs, still is). Without the sanitizer they are the plain Qt calls.
#pragma once

#include <QObject>

#include <functional>

class QThreadPool;

namespace zelm {
/// Runs `lavoro` on a thread of `pool`.
void RunInPool(QThreadPool& pool, std::function<void()> lavoro);
/// Runs `lavoro` on the thread of `destinatario`, from its event loop (queued); dropped if
/// `destinatario` is gone by then.
void PostTo(QObject* destinatario, std::function<void()> lavoro);
/// Waits until every task of `pool` has ended; what they wrote is then the caller's.
void WaitForPool(QThreadPool& pool);
} // namespace zelm
