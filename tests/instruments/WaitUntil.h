#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Lets the event loop and the simulator threads run until `done` holds or `ms` have passed; the
// default leaves a loaded machine all the time it may need, as the wait ends once `done` holds.
inline bool waitUntil(const std::function<bool()> &done, int ms = 15000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}
