#pragma once

// Makes the permission bits of files and folders count for this process, also when the tests
// run as root (root otherwise reads and writes everything, so a read-only folder or an
// unreadable file could not be shown). Drops the file-access overrides from the process's
// effective capabilities; every test runs in a process of its own, so nothing else is affected.
// Returns false when they could not be dropped.
bool obeyFilePermissions();

// The same for the programs this process starts from now on, which as root would otherwise
// get the overrides back when they start. Returns false when that could not be arranged.
bool startedProgramsObeyFilePermissions();

// Runs `body` in a child process with a file size limit of `limitBytes` (a full disk in
// small), and returns the child's exit code, or -1 when it did not exit normally.
int inChildWithFileSizeLimit(long limitBytes, int (*body)(void *), void *context);
