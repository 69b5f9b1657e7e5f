#pragma once

#include <chrono>

// A disk whose syncs are slow, for the connections of chosen threads: while an instance lives,
// every sync that SQLite asks for on a thread that called slowThisThread() takes `delay` first,
// as on a busy or slow disk, where a commit holds its locks through its syncs. The destructor
// lets a sync that waits go on at once. One instance at a time, made while no other thread
// writes (SqliteSyncs).
class SlowSyncs {
public:
    explicit SlowSyncs(std::chrono::milliseconds delay);
    ~SlowSyncs(); // from here on every sync is as fast as the disk
    SlowSyncs(const SlowSyncs &) = delete;
    SlowSyncs &operator=(const SlowSyncs &) = delete;

    // The syncs of this thread's connections take the delay.
    static void slowThisThread();
    // Returns once a slowed thread is inside a sync, i.e. in the middle of a commit; false when
    // none got there within a minute.
    bool waitForASlowSync();
};
