#include "SqliteSyncs.h"

#include <QHash>
#include <sqlite3.h>

namespace SqliteSyncs {

namespace {

sqlite3_vfs *real = nullptr;
sqlite3_vfs standIn{};
std::function<void()> currentHook;
// The real sync of each kind of file methods (the unix file system has a few), by the copy that
// replaces it. Filled on the threads that open files, hence the lock.
QHash<const sqlite3_io_methods *, int (*)(sqlite3_file *, int)> realSyncs;
sqlite3_mutex *lock = nullptr;

int sync(sqlite3_file *file, int flags)
{
    if (currentHook)
        currentHook();
    sqlite3_mutex_enter(lock);
    const auto realSync = realSyncs.value(file->pMethods);
    sqlite3_mutex_leave(lock);
    return realSync(file, flags);
}

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = real->xOpen(real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) {
        sqlite3_mutex_enter(lock);
        static QHash<const sqlite3_io_methods *, sqlite3_io_methods *> hooked;
        sqlite3_io_methods *&methods = hooked[file->pMethods];
        if (!methods) {
            methods = new sqlite3_io_methods(*file->pMethods);
            realSyncs.insert(methods, file->pMethods->xSync);
            methods->xSync = &sync;
        }
        file->pMethods = methods;
        sqlite3_mutex_leave(lock);
    }
    return rc;
}

} // namespace

void setHook(std::function<void()> hook)
{
    static const bool installed = [] {
        real = sqlite3_vfs_find(nullptr);
        standIn = *real;
        standIn.zName = "sync-hook";
        standIn.pNext = nullptr;
        standIn.xOpen = &open;
        lock = sqlite3_mutex_alloc(SQLITE_MUTEX_FAST);
        return sqlite3_vfs_register(&standIn, 1) == SQLITE_OK;
    }();
    (void)installed;
    currentHook = std::move(hook);
}

} // namespace SqliteSyncs
