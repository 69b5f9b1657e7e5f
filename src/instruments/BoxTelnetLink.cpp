#include "instruments/BoxTelnetLink.h"

#include "platform/Clock.h"

#include <QTcpSocket>
#include <QtGlobal>

BoxTelnetLink::Address BoxTelnetLink::boxAddress()
{
    Address address{QStringLiteral("192.168.4.1"), 23};
    const QString setting = qEnvironmentVariable("PELODP_BOX_ADDRESS").trimmed();
    const qsizetype colon = setting.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const uint port = setting.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port <= 65535) {
            address.host = setting.left(colon);
            address.port = static_cast<quint16>(port);
        }
    }
    return address;
}

BoxTelnetLink::BoxTelnetLink(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    m_gapTimer.setSingleShot(true);
    m_connectTimer.setSingleShot(true);
    m_silenceTimer.setSingleShot(true);
    connect(m_socket, &QTcpSocket::connected, this, &BoxTelnetLink::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &BoxTelnetLink::onDisconnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &BoxTelnetLink::onReadyRead);
    connect(&m_gapTimer, &QTimer::timeout, this, &BoxTelnetLink::onPause);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            m_socket->abort();
    });
    connect(&m_silenceTimer, &QTimer::timeout, this, &BoxTelnetLink::giveUp);
}

BoxTelnetLink::~BoxTelnetLink()
{
    m_onLost = nullptr;
    m_onMessages = nullptr;
    m_socket->abort();
}

void BoxTelnetLink::connectToBox()
{
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        return; // an attempt is under way, or the link is up
    const Address address = boxAddress();
    m_socket->connectToHost(address.host, address.port);
    m_connectTimer.start(m_connectTimeoutMs);
}

bool BoxTelnetLink::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void BoxTelnetLink::sendValueRequest()
{
    if (!isConnected())
        return;
    const quint32 now = GetTickCount();
    if (m_awaitingAnswer && now - m_awaitingSince > static_cast<quint32>(m_silenceLimitMs)) {
        giveUp();
        return;
    }
    if (!m_awaitingAnswer) {
        m_awaitingAnswer = true;
        m_awaitingSince = now;
    }
    send(QByteArrayLiteral("|AT_S01|"));
}

bool BoxTelnetLink::send(const QByteArray &block)
{
    if (!isConnected())
        return false;
    const QByteArray wire = TelnetFilter::escape(block);
    return m_socket->write(wire) == wire.size();
}

void BoxTelnetLink::disconnectFromBox()
{
    m_connectTimer.stop();
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

void BoxTelnetLink::setExpectingData(bool expecting)
{
    m_expecting = expecting;
    m_framer.setHoldLines(expecting);
    // A line held through the transfer is timed again once the transfer is over.
    if (m_framer.awaitsPause() && !m_gapTimer.isActive())
        m_gapTimer.start(m_framer.gapMs());
    if (expecting && isConnected())
        m_silenceTimer.start(m_silenceLimitMs);
    else
        m_silenceTimer.stop();
}

void BoxTelnetLink::onConnected()
{
    m_connectTimer.stop();
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_filter.reset();
    m_framer.reset();
    m_awaitingAnswer = false;
    m_established = true;
    if (m_expecting)
        m_silenceTimer.start(m_silenceLimitMs);
}

void BoxTelnetLink::onDisconnected()
{
    m_gapTimer.stop();
    m_silenceTimer.stop();
    m_awaitingAnswer = false;
    // A message cut off by the end of the connection is not a message.
    m_framer.reset();
    if (!m_established)
        return;
    m_established = false;
    if (m_onLost)
        m_onLost();
}

void BoxTelnetLink::onReadyRead()
{
    const TelnetFilter::Result result = m_filter.filter(m_socket->readAll());
    if (!result.reply.isEmpty())
        m_socket->write(result.reply);
    if (result.data.isEmpty())
        return;
    m_awaitingAnswer = false;
    if (m_expecting)
        m_silenceTimer.start(m_silenceLimitMs);
    const QStringList messages = m_framer.feed(result.data);
    if (m_framer.awaitsPause())
        m_gapTimer.start(m_framer.gapMs());
    else
        m_gapTimer.stop();
    deliver(messages);
}

void BoxTelnetLink::onPause()
{
    // A program that stalled finds the pause's timer run out with the box's next bytes still
    // waiting in the socket: they are read first (they may end the message, or time it anew).
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->waitForReadyRead(0);
    if (m_gapTimer.isActive() || !m_framer.awaitsPause())
        return;
    const QString message = m_framer.takePartial();
    if (!message.isEmpty())
        deliver({message});
}

void BoxTelnetLink::deliver(const QStringList &messages)
{
    if (!messages.isEmpty() && m_onMessages)
        m_onMessages(messages);
}

void BoxTelnetLink::giveUp()
{
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->abort();
    // abort() does not always report the end of an established connection.
    onDisconnected();
}
