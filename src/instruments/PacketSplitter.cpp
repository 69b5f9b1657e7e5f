#include "instruments/PacketSplitter.h"

QList<QByteArray> PacketSplitter::feed(const QByteArray &bytes)
{
    QList<QByteArray> packets;
    for (const char c : bytes) {
        if (c == '#') {
            // A new start mark inside a packet means the rest of the old one was lost on the line.
            m_inPacket = true;
            m_packet.clear();
        } else if (!m_inPacket) {
            continue;
        } else if (c == '$') {
            packets.append(m_packet);
            m_packet.clear();
            m_inPacket = false;
        } else if (m_packet.size() >= MaxPacketBytes) {
            m_packet.clear();
            m_inPacket = false;
        } else {
            m_packet.append(c);
        }
    }
    return packets;
}

void PacketSplitter::clear()
{
    m_packet.clear();
    m_inPacket = false;
}
