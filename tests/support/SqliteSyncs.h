#pragma once

#include <functional>

// The syncs SQLite asks of the files it writes in this process, for tests that count or delay
// them. From the first call on, SQLite's default file system is a stand-in that passes
// everything through unchanged, calling the hook before each sync (on the syncing thread).
// The Qt driver and the tests share one SQLite library, so the program's connections use it.
namespace SqliteSyncs {

// Calls `hook` before each sync from now on; an empty function ends the calls. Set it while no
// other thread writes.
void setHook(std::function<void()> hook);

} // namespace SqliteSyncs
