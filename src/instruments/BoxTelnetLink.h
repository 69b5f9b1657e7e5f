#pragma once

#include "instruments/BoxMessageFramer.h"
#include "instruments/PolledDevices.h"
#include "instruments/TelnetFilter.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QTcpSocket;

// The Telnet client of the measuring box (the program's `ipwTelnet1`): a TCP connection to the
// box's access point with the Telnet filter, delivering the box's messages whole.
//
// Nothing here blocks: a connect attempt runs in the background and is given up after the
// connect timeout, so an absent box never freezes the window. A vanished access point sends no
// FIN and keep-alive takes hours on Linux, so the link watches for silence itself: a value
// request still unanswered after the silence limit, or a transfer that stalls that long, drops
// the connection, and the polling searches again.
class BoxTelnetLink : public QObject, public BoxLink {
    Q_OBJECT
public:
    struct Address {
        QString host;
        quint16 port = 0;
    };
    // The box's access point, 192.168.4.1 port 23, unless PELODP_BOX_ADDRESS ("host:port") says
    // otherwise.
    static Address boxAddress();

    explicit BoxTelnetLink(QObject *parent = nullptr);
    ~BoxTelnetLink() override;

    // BoxLink: the polling tick's view of the box.
    void connectToBox() override;
    bool isConnected() const override;
    void sendValueRequest() override;

    // Sends one block as it stands (no line end); false when there is no connection.
    bool send(const QByteArray &block);
    // Closes the connection after what was sent has gone out.
    void disconnectFromBox();

    // Messages arrive on the user-interface thread, in batches of those completed by one read.
    void setMessageHandler(std::function<void(const QStringList &)> handler) { m_onMessages = std::move(handler); }
    // Called once when an established connection ends, however it ends.
    void setConnectionLostHandler(std::function<void()> handler) { m_onLost = std::move(handler); }

    // While set (a transfer runs), a pause of the box longer than the silence limit counts as a lost
    // connection, and a pause inside a line ended by a line end does not end it.
    void setExpectingData(bool expecting);

    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    void setSilenceLimitMs(int ms) { m_silenceLimitMs = ms; }
    void setLineModeGapMs(int ms) { m_framer.setLineModeGapMs(ms); }

private:
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void onPause();
    void deliver(const QStringList &messages);
    void giveUp();

    QTcpSocket *m_socket = nullptr;
    TelnetFilter m_filter;
    BoxMessageFramer m_framer;
    QTimer m_gapTimer;
    QTimer m_connectTimer;
    QTimer m_silenceTimer;
    std::function<void(const QStringList &)> m_onMessages;
    std::function<void()> m_onLost;
    int m_connectTimeoutMs = 3000;
    int m_silenceLimitMs = 5000;
    bool m_expecting = false;
    bool m_awaitingAnswer = false;
    quint32 m_awaitingSince = 0;
    bool m_established = false;
};
