#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Cuts the box's byte stream back into the messages the box sent. TCP splits and joins them at
// will; the box ends each message with a line end (CR, LF or both), and a firmware that sends
// none is framed by the pause after a message instead. Once a line end has been seen, the stream
// is taken to end its lines, and only a long pause gives up on a message that lacks its end.
class BoxMessageFramer {
public:
    // The pause that ends a message of a box that sends no line ends.
    static constexpr int IdleGapMs = 50;
    // The pause after which a message of a box that does end its lines is taken without one.
    static constexpr int LineModeGapMs = 1000;

    // The messages completed by `data`, in order. Empty lines are no messages.
    QStringList feed(const QByteArray &data);
    bool hasPartial() const { return !m_partial.isEmpty(); }
    // The pause after which takePartial() is due.
    int gapMs() const { return m_linesSeen ? LineModeGapMs : IdleGapMs; }
    // The started message, taken whole after a pause.
    QString takePartial();
    void reset();

private:
    QByteArray m_partial;
    bool m_linesSeen = false;
};
