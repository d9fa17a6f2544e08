#include "ThreadHandoff.h"

#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
#define ZELM_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELM_TSAN 1
#endif
#endif

#ifdef ZELM_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace {
#ifdef ZELM_TSAN
// One point every hand-over passes: a sender releases on it, a receiver acquires from it.
char gHandoff;
void Rilascia() {
    __tsan_release(&gHandoff);
}
void Acquisisci() {
    __tsan_acquire(&gHandoff);
}
/// The envelope Qt carries (the closure below, written while it is queued) is opened by the
/// receiver only after it acquired: its writes are left out of the tool's record.
struct TBusta {
    TBusta() { AnnotateIgnoreWritesBegin(__FILE__, __LINE__); }
    ~TBusta() { AnnotateIgnoreWritesEnd(__FILE__, __LINE__); }
};
#else
void Rilascia() {}
void Acquisisci() {}
struct TBusta {};
#endif
} // namespace

namespace zelm {
void RunInPool(QThreadPool& pool, std::function<void()> lavoro) {
    Rilascia();
    [[maybe_unused]] const TBusta busta;
    pool.start([lavoro = std::move(lavoro)] {
        Acquisisci();
        lavoro();
        Rilascia();
    });
}

void PostTo(QObject* destinatario, std::function<void()> lavoro) {
    Rilascia();
    [[maybe_unused]] const TBusta busta;
    QMetaObject::invokeMethod(
        destinatario,
        [lavoro = std::move(lavoro)] {
            Acquisisci();
            lavoro();
        },
        Qt::QueuedConnection);
}

void WaitForPool(QThreadPool& pool) {
    pool.waitForDone();
    Acquisisci();
}
} // namespace zelm
