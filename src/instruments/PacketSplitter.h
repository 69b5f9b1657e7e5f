#pragma once

#include <QByteArray>
#include <QList>

// Cuts the packets "#" ... "$" out of a byte stream and hands back the text between the marks.
// Reads may split or join packets. A packet that grows past MaxPacketBytes without its end mark is
// dropped, and bytes outside packets are skipped, so line noise cannot grow memory.
class PacketSplitter {
public:
    static constexpr qsizetype MaxPacketBytes = 256;

    QList<QByteArray> feed(const QByteArray &bytes);
    void clear();

private:
    QByteArray m_packet;
    bool m_inPacket = false;
};
