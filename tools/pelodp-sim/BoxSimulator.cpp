#include "BoxSimulator.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace {

const QStringList CommandStarts = {QStringLiteral("|AT_S01|"), QStringLiteral("|LoggerRead|"),
                                   QStringLiteral("|LoggerPrg|"), QStringLiteral("|Sleep|"), QStringLiteral("|RD")};

// Where the next command after `from` begins, or -1.
qsizetype nextCommandStart(const QString &text, qsizetype from)
{
    qsizetype best = -1;
    for (const QString &start : CommandStarts) {
        const qsizetype at = text.indexOf(start, from);
        if (at >= 0 && (best < 0 || at < best))
            best = at;
    }
    return best;
}

bool isComplete(const QString &command)
{
    // The fixed tokens and "|RD<name>|" are complete with their closing "|"; the programming
    // commands carry several fields, so they count as complete only at a pause or before the
    // next command.
    if (command.startsWith(QStringLiteral("|LoggerPrg|")))
        return false;
    if (command.startsWith(QStringLiteral("|RD")))
        return command.size() > 3 && command.endsWith(QLatin1Char('|'));
    return CommandStarts.contains(command);
}

// Where a cut inside the field that starts at `start` falls.
qsizetype middleOfField(const QByteArray &message, qsizetype start)
{
    qsizetype end = message.indexOf('|', start);
    if (end < 0)
        end = message.size();
    return start + (end - start) / 2;
}

// The message in pieces cut inside each of its fields.
QList<QByteArray> cutInsideFields(const QByteArray &message)
{
    QList<QByteArray> pieces;
    qsizetype start = 0;
    for (qsizetype field = 0; field < message.size();) {
        const qsizetype cut = middleOfField(message, field);
        if (cut > start) {
            pieces.append(message.mid(start, cut - start));
            start = cut;
        }
        const qsizetype bar = message.indexOf('|', field);
        if (bar < 0)
            break;
        field = bar + 1;
    }
    pieces.append(message.mid(start));
    return pieces;
}

} // namespace

BoxSimulator::BoxSimulator(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &BoxSimulator::onNewConnection);
    // Children, so that the timers move along when the box is served on a thread of its own.
    m_pumpTimer.setParent(this);
    m_idleTimer.setParent(this);
    m_pumpTimer.setSingleShot(true);
    connect(&m_pumpTimer, &QTimer::timeout, this, &BoxSimulator::pump);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { takeCommands(true); });
}

BoxSimulator::~BoxSimulator()
{
    if (m_client)
        m_client->abort();
}

bool BoxSimulator::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void BoxSimulator::close()
{
    m_server->close();
}

quint16 BoxSimulator::port() const
{
    return m_server->serverPort();
}

QString BoxSimulator::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void BoxSimulator::setReading(double mbar, double celsius)
{
    m_mbar = mbar;
    m_celsius = celsius;
}

void BoxSimulator::addLog(const QString &name, const Log &log)
{
    if (!m_logs.contains(name))
        m_order.append(name);
    // A box holds its logs as files: the rows are made once, not again for every transfer.
    Log held = log;
    held.rawRows = rowsOf(log);
    m_logs.insert(name, held);
}

QStringList BoxSimulator::rowsOf(const Log &log)
{
    if (!log.rawRows.isEmpty())
        return log.rawRows;
    // The box's clock knows no time zone: the rows are counted on a plain clock (local-time
    // arithmetic reads the zone file for every row) and the date is written once a day.
    const QDateTime start(log.start.date(), log.start.time(), Qt::UTC);
    const QString temperature = QLatin1Char('|') + QString::number(log.temperature, 'f', 1) + QLatin1Char('|');
    QDate day;
    QString dayText;
    QStringList rows;
    rows.reserve(log.rows);
    for (int i = 0; i < log.rows; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * log.intervalSeconds);
        if (at.date() != day) {
            day = at.date();
            dayText = day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('|');
        }
        const QTime time = at.time();
        const char clock[] = {char('0' + time.hour() / 10),   char('0' + time.hour() % 10),   ':',
                              char('0' + time.minute() / 10), char('0' + time.minute() % 10), ':',
                              char('0' + time.second() / 10), char('0' + time.second() % 10)};
        rows.append(QString::number(log.firstMbar - 0.1 * i, 'f', 1) + temperature + dayText +
                    QLatin1String(clock, sizeof clock));
    }
    return rows;
}

void BoxSimulator::dropConnections()
{
    m_outbox.clear();
    m_pumpTimer.stop();
    if (m_client)
        m_client->abort();
}

void BoxSimulator::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The box serves one client; a new one replaces the old.
        if (m_client)
            m_client->abort();
        m_client = socket;
        ++m_connections;
        m_sleeping = false;
        m_pendingInput.clear();
        m_outbox.clear();
        connect(socket, &QTcpSocket::readyRead, this, &BoxSimulator::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!m_greeting.isEmpty())
            socket->write(m_greeting);
    }
}

void BoxSimulator::onReadyRead()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket || socket != m_client)
        return;
    const QByteArray bytes = socket->readAll();
    m_received += bytes;
    // Telnet commands of the client (its refusals) are no box commands.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes.at(i)) == 0xFF && i + 1 < bytes.size()) {
            const auto verb = static_cast<unsigned char>(bytes.at(i + 1));
            if (verb == 0xFF) {
                m_pendingInput.append(bytes.at(i));
                ++i;
            } else {
                i += verb >= 0xFB ? 2 : 1;
            }
            continue;
        }
        m_pendingInput.append(bytes.at(i));
    }
    takeCommands(false);
    if (!m_pendingInput.isEmpty())
        m_idleTimer.start(30);
}

void BoxSimulator::takeCommands(bool atIdle)
{
    QString input = QString::fromLatin1(m_pendingInput);
    qsizetype start = nextCommandStart(input, 0);
    if (start < 0) {
        m_pendingInput.clear();
        return;
    }
    for (;;) {
        const qsizetype next = nextCommandStart(input, start + 1);
        const QString command = input.mid(start, next < 0 ? -1 : next - start);
        if (next < 0 && !isComplete(command) && !atIdle)
            break;
        execute(command);
        if (next < 0) {
            start = input.size();
            break;
        }
        start = next;
    }
    m_pendingInput = input.mid(start).toLatin1();
}

void BoxSimulator::execute(const QString &command)
{
    m_commands.append(command);
    if (m_silent)
        return;
    if (command == QStringLiteral("|AT_S01|")) {
        sendMessages({QString::number(m_mbar, 'f', 2) + QLatin1Char('|') + QString::number(m_celsius, 'f', 1)});
    } else if (command == QStringLiteral("|LoggerRead|")) {
        QStringList messages = m_order;
        messages.append(QStringLiteral("theend"));
        sendMessages(messages);
    } else if (command.startsWith(QStringLiteral("|RD"))) {
        const QString name = command.mid(3).chopped(1);
        QStringList messages = m_logs.contains(name) ? rowsOf(m_logs.value(name)) : QStringList();
        if (m_vanishAfterRows >= 0 && m_vanishAfterRows < messages.size()) {
            messages = messages.mid(0, m_vanishAfterRows);
            m_vanishAfterRows = -1;
            sendMessages(messages);
            m_outbox.append(QByteArray()); // the connection drops here
            if (!m_pumpTimer.isActive())
                pump();
            return;
        }
        messages.append(QStringLiteral("theend"));
        sendMessages(messages);
    } else if (command == QStringLiteral("|Sleep|")) {
        m_sleeping = true;
    }
    // The programming commands are taken without an answer.
}

void BoxSimulator::sendMessages(const QStringList &messages)
{
    const QByteArray end = m_lineEnds ? QByteArrayLiteral("\r\n") : QByteArray();
    const int holdAt = std::exchange(m_holdInsideMessage, -1);
    qsizetype holdOffset = -1;
    // Without pieces or pauses the writes would be joined on the way anyway.
    const bool joined = m_join || (m_chunkSize <= 0 && m_delayMs <= 0 && !m_cutInsideFields);
    QList<QByteArray> writes;
    QByteArray all;
    qsizetype offset = 0;
    for (int i = 0; i < messages.size(); ++i) {
        const QByteArray message = messages.at(i).toLatin1();
        if (i == holdAt)
            holdOffset = offset + middleOfField(message, 0);
        offset += message.size() + end.size();
        if (joined) {
            all += message + end;
            continue;
        }
        QList<QByteArray> pieces = m_cutInsideFields ? cutInsideFields(message) : QList<QByteArray>{message};
        pieces.last() += end;
        writes += pieces;
    }
    if (joined)
        writes.append(all);

    qsizetype at = 0;
    for (const QByteArray &write : writes) {
        const qsizetype size = m_chunkSize > 0 ? m_chunkSize : write.size();
        for (qsizetype from = 0; from < write.size(); from += size) {
            QByteArray piece = write.mid(from, size);
            if (holdOffset >= at && holdOffset < at + piece.size()) {
                if (holdOffset > at)
                    m_outbox.append(piece.left(holdOffset - at));
                m_held.append(piece.mid(holdOffset - at));
            } else {
                (holdOffset >= 0 && holdOffset < at ? m_held : m_outbox).append(piece);
            }
            at += piece.size();
        }
    }
    if (!m_pumpTimer.isActive())
        pump();
    // What goes before a hold is in the client's socket once the command is taken.
    if (!m_held.isEmpty() && m_client)
        m_client->flush();
}

void BoxSimulator::releaseHeld()
{
    m_outbox += std::exchange(m_held, {});
    if (!m_pumpTimer.isActive())
        pump();
    if (m_client)
        m_client->flush();
}

void BoxSimulator::pump()
{
    while (!m_outbox.isEmpty() && m_client) {
        const QByteArray piece = m_outbox.takeFirst();
        if (piece.isNull()) {
            // Ends the connection once what was written has gone out, with no end marker.
            m_client->disconnectFromHost();
            m_outbox.clear();
            return;
        }
        m_client->write(piece);
        if (m_delayMs > 0) {
            m_client->flush();
            m_pumpTimer.start(m_delayMs);
            return;
        }
    }
}
