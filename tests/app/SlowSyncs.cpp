#include "SlowSyncs.h"

#include "SqliteSyncs.h"

#include <condition_variable>
#include <mutex>

namespace {

thread_local bool slowThread = false;

std::mutex mutex;
std::condition_variable changed;
bool slowing = false;
int inSlowSync = 0;

} // namespace

SlowSyncs::SlowSyncs(std::chrono::milliseconds delay)
{
    slowing = true;
    SqliteSyncs::setHook([delay] {
        if (!slowThread)
            return;
        std::unique_lock lock(mutex);
        ++inSlowSync;
        changed.notify_all();
        changed.wait_for(lock, delay, [] { return !slowing; });
        --inSlowSync;
    });
}

SlowSyncs::~SlowSyncs()
{
    std::lock_guard lock(mutex);
    slowing = false;
    changed.notify_all();
}

void SlowSyncs::slowThisThread()
{
    slowThread = true;
}

bool SlowSyncs::waitForASlowSync()
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::minutes(1), [] { return inSlowSync > 0; });
}
