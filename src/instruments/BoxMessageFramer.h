#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts the box's byte stream back into the messages the box sent. TCP splits and joins them at
// will; the box ends each message with a line end (CR, LF or both), and a firmware that sends
// none is framed by the pause after a message instead. Once a line end has been seen, the stream
// is taken to end its lines, and only a long pause gives up on a message that lacks its end;
// while lines are held (a transfer of the box's log), not even that: a row cut at a pause would be
// taken as two rows with wrong fields, and a box that stops for good is noticed by its silence.
//
// A message that grows past MaxMessageBytes is no message of the box (a peer that floods the
// port, a stream that lost its line ends): it is dropped with one debug line, and the bytes up to
// the next line end or pause are skipped, so no peer can grow memory.
class BoxMessageFramer {
public:
    // The pause that ends a message of a box that sends no line ends.
    static constexpr int IdleGapMs = 50;
    // The pause after which a message of a box that does end its lines is taken without one.
    static constexpr int LineModeGapMs = 1000;
    void setLineModeGapMs(int ms) { m_lineModeGapMs = ms; }
    // The box's longest messages are rows of a log, well under 100 bytes.
    static constexpr qsizetype MaxMessageBytes = 4096;

    // The messages completed by `data`, in order. Empty lines are no messages.
    QStringList feed(const QByteArray &data);
    bool hasPartial() const { return !m_partial.isEmpty(); }
    // A message was started or is being skipped: the next pause ends it (takePartial()).
    bool awaitsPause() const { return (hasPartial() || m_skipping) && !(m_holdLines && m_linesSeen); }
    // The pause after which takePartial() is due.
    int gapMs() const { return m_linesSeen ? m_lineModeGapMs : IdleGapMs; }
    // While set, a box that ends its lines has every message taken at its line end, however long
    // it pauses inside.
    void setHoldLines(bool hold) { m_holdLines = hold; }
    // The started message, taken whole after a pause; a skipped one ends there too.
    QString takePartial();
    void reset();

private:
    void append(const char *bytes, qsizetype size);

    QByteArray m_partial;
    bool m_linesSeen = false;
    bool m_holdLines = false;
    int m_lineModeGapMs = LineModeGapMs;
    bool m_skipping = false; // the rest of an oversized message, up to its end
};
