#pragma once

#include <QAccessible>
#include <QHash>
#include <QSet>
#include <QString>

class QAccessibleInterface;
class QObject;

// Reads the windows as a screen reader or an on-screen keyboard does over the accessibility bus.
// Qt's accessibility is on where its bridge finds such a bus (with-accessibility-bus.sh); then
// every accessibility event is answered at once as the bridge answers it (the interface of the
// event's object, its id, parent, role, name and state), in place of the bridge. walk() reads the
// whole tree from the application down: every interface, its children, parent, texts, states,
// geometry, relations, focus, its text, value, table and action parts, then every object the
// reader was told of before, again through its id, as a reader asks about what it knows. It fails
// the test when Qt's cache still hands out the interface of an object that is gone, and it reads
// every object Qt is asked about, so that the sanitizers name a freed one and where it was freed.
class AccessibleWalker final {
public:
    AccessibleWalker();
    ~AccessibleWalker();
    AccessibleWalker(const AccessibleWalker &) = delete;
    AccessibleWalker &operator=(const AccessibleWalker &) = delete;

    // Whether Qt's accessibility came on: it takes an accessibility bus (with-accessibility-bus.sh).
    // The event loop runs until the bridge has found the bus, for at most `timeoutMs`.
    bool activeOnTheBus(int timeoutMs = 30000);
    // Whether the test runs where the accessibility bus is set up (with-accessibility-bus.sh).
    static bool busExpected() { return qEnvironmentVariableIsSet("PELODP_ACCESSIBILITY_BUS"); }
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
    QSet<QAccessible::Id> m_known;                   // every object the reader was told of or found
    QHash<QAccessible::Id, QString> m_objectClasses; // of those that stand for an object: its class
    int m_walks = 0;
    int m_events = 0;
    int m_largestWalk = 0;
    bool m_walking = false;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};
