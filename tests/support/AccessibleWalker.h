#pragma once

#include <QAccessible>
#include <QSet>

class QAccessibleInterface;
class QObject;

// Reads the windows as a screen reader or an on-screen keyboard does over the accessibility bus:
// while it lives, Qt's accessibility is active; every accessibility event is answered at once as
// the bridge answers it (the interface of the event's object, its id, parent, role, name and
// state), and walk() reads the whole tree from the application down: every interface, its
// children, parent, texts, states, geometry, relations, focus, its text, value, table and action
// parts, and each interface once more through the id the cache gave it. An object that Qt's
// accessibility still hands out after it was freed is read through here, so the sanitizers name
// it and the place that freed it; without them the read crashes the test.
class AccessibleWalker final {
public:
    AccessibleWalker();
    ~AccessibleWalker();
    AccessibleWalker(const AccessibleWalker &) = delete;
    AccessibleWalker &operator=(const AccessibleWalker &) = delete;

    // Whether Qt's accessibility came on: it takes an accessibility bus (with-accessibility-bus.sh).
    // The event loop runs until the bridge has found the bus, for at most `timeoutMs`.
    bool activeOnTheBus(int timeoutMs = 30000);
    // Reads the whole tree once.
    void walk();
    // Lets the event loop deliver what is posted (deferred deletes too), then walks.
    void settleAndWalk();

    int walks() const { return m_walks; }
    int events() const { return m_events; }
    // The most interfaces one walk read.
    int largestWalk() const { return m_largestWalk; }

private:
    static void onEvent(QAccessibleEvent *event);
    static QAccessibleInterface *touch(const QString &key, QObject *object);
    void answer(QAccessibleEvent *event);
    void read(QAccessibleInterface *iface, int depth);
    static void readParts(QAccessibleInterface *iface);

    QSet<QAccessibleInterface *> m_seen;
    QSet<QAccessible::Id> m_known; // every object the reader was told of or found
    int m_walks = 0;
    int m_events = 0;
    int m_largestWalk = 0;
    bool m_walking = false;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};
