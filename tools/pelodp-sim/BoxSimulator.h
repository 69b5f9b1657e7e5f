#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

// The measuring box as a Telnet server on 127.0.0.1: it answers the value request with its
// pressure and temperature, lists and sends the logs it holds, takes the logger programming
// and the sleep command, and can misbehave the way a small box on Wi-Fi does (messages split
// into odd pieces or joined into one segment, delays, option negotiation, no line ends, silence,
// vanishing in the middle of a transfer). It lives on the thread that created it; everything it
// does goes through that thread's event loop, so tests serve it in-process.
class BoxSimulator : public QObject {
    Q_OBJECT
public:
    struct Log {
        QDateTime start; // time of the first row
        int rows = 0;    // generated rows, one per interval
        int intervalSeconds = 10;
        double firstMbar = 10.5; // falls by 0.1 mbar a row
        double temperature = 21.5;
        QStringList rawRows; // when not empty: sent as they stand instead of generated rows
    };

    explicit BoxSimulator(QObject *parent = nullptr);
    ~BoxSimulator() override;

    // Listens on 127.0.0.1 (port 0: any free one); false when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening; connections made stay.
    void close();
    // "127.0.0.1:port", the value of PELODP_BOX_ADDRESS that reaches this box.
    QString address() const;

    void setReading(double mbar, double celsius);
    void addLog(const QString &name, const Log &log);

    // Outgoing bytes go out in pieces of this size (0: as whole writes), with `delayMs` between them.
    void setChunkSize(int bytes) { m_chunkSize = bytes; }
    void setChunkDelayMs(int ms) { m_delayMs = ms; }
    // All messages of one answer (a directory, a whole log) go out in one write.
    void setJoinMessages(bool on) { m_join = on; }
    // Messages end with CR LF (the default) or with nothing.
    void setLineEnds(bool on) { m_lineEnds = on; }
    // Each message goes out in pieces cut inside each of its fields ("10" ".5|21" ".5|12.0" ...), with
    // the chunk delay between them: a box that pauses in the middle of a row.
    void setCutInsideFields(bool on) { m_cutInsideFields = on; }
    // The next answer stops inside its message `index` (in the middle of its first field); the rest
    // waits for releaseHeld(). What goes before is in the client's socket when the command is taken.
    void holdInsideMessage(int index) { m_holdInsideMessage = index; }
    // Sends what was held, at once.
    void releaseHeld();
    // Sent first on every new connection.
    void setGreeting(const QByteArray &bytes) { m_greeting = bytes; }
    // The box stops answering without closing (an access point out of reach).
    void setSilent(bool on) { m_silent = on; }
    // During the next log transfer the box drops the connection after this many rows (-1: never).
    void setVanishAfterRows(int rows) { m_vanishAfterRows = rows; }
    // Closes every connection at once, as a box that is switched off.
    void dropConnections();

    // What the box received: every byte, and the commands it recognised, in order.
    QByteArray receivedBytes() const { return m_received; }
    QStringList commands() const { return m_commands; }
    int connectionCount() const { return m_connections; }
    bool hasClient() const { return !m_client.isNull(); }
    bool sleeping() const { return m_sleeping; }

    // The rows of a generated log, as the box sends them ("10.5|21.5|12.08.2021|14:30:05").
    static QStringList rowsOf(const Log &log);

private:
    void onNewConnection();
    void onReadyRead();
    void takeCommands(bool atIdle);
    void execute(const QString &command);
    void sendMessages(const QStringList &messages);
    void pump();

    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QMap<QString, Log> m_logs;
    QStringList m_order;
    double m_mbar = 123.45;
    double m_celsius = 21.5;
    int m_chunkSize = 0;
    int m_delayMs = 0;
    bool m_join = false;
    bool m_lineEnds = true;
    bool m_cutInsideFields = false;
    int m_holdInsideMessage = -1;
    QList<QByteArray> m_held;
    bool m_silent = false;
    bool m_sleeping = false;
    int m_vanishAfterRows = -1;
    QByteArray m_greeting;
    QByteArray m_received;
    QByteArray m_pendingInput;
    QStringList m_commands;
    int m_connections = 0;
    QList<QByteArray> m_outbox;
    QTimer m_pumpTimer;
    QTimer m_idleTimer;
};
