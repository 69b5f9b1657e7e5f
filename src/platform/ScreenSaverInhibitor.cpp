#include "platform/ScreenSaverInhibitor.h"

#include "platform/SessionBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    if (m_haveCookie && m_bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
        call << m_cookie;
        m_bus.call(call, QDBus::NoBlock);
    }
}

ScreenSaverInhibitor &ScreenSaverInhibitor::shared()
{
    static ScreenSaverInhibitor inhibitor(sessionBusAvailable() ? QDBusConnection::sessionBus()
                                                                : QDBusConnection(QStringLiteral("no bus")));
    return inhibitor;
}

void ScreenSaverInhibitor::acquire()
{
    ++m_holders;
    update();
}

void ScreenSaverInhibitor::release()
{
    if (m_holders > 0)
        --m_holders;
    update();
}

void ScreenSaverInhibitor::update()
{
    if (!m_bus.isConnected())
        return;
    const bool wanted = m_holders > 0;
    if (wanted && !m_requested) {
        m_requested = true;
        if (m_pending)
            return; // its answer is taken when it comes
        m_pending = true;
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
        call << QStringLiteral("PeloDP") << QStringLiteral("Messung und Bedienung am Prüfort");
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            m_pending = false;
            const QDBusPendingReply<uint> reply = *w;
            if (reply.isError())
                return;
            m_cookie = reply.value();
            m_haveCookie = true;
            update(); // the holders may have gone meanwhile
        });
    } else if (!wanted) {
        m_requested = false;
        if (!m_haveCookie)
            return; // a pending answer is undone when it comes
        m_haveCookie = false;
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
        call << m_cookie;
        m_bus.asyncCall(call);
    }
}
