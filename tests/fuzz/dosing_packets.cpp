// The serial port shared by the dosing device and the air test case: a byte stream in reads of
// any size, cut into "#...$" packets and read as the connected device's values, and the air test
// case's reading as the polling tick shows it.
#include "FuzzSupport.h"

#include "RecordingPollerView.h"

#include "common/DeviceLink.h"
#include "common/LiveValues.h"
#include "instruments/DevicePoller.h"
#include "instruments/DosingLink.h"
#include "instruments/PacketSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    DeviceLink.reset();
    LiveValues.reset();
    const bool airCase = input.ConsumeBool();
    DeviceLink.QVLTConnected = !airCase;
    DeviceLink.AirCaseConnected = airCase;
    DeviceLink.DeviceConnected = true;

    RecordingPollerView view;
    DosingLink link(view, DosingLink::Hooks{});
    PacketSplitter splitter;
    while (input.remaining_bytes() > 0) {
        // Packets are framed by "#" and "$": the driver may put them there so whole ones are common.
        const bool framed = input.ConsumeBool();
        QByteArray chunk = takeBytes(input, 300);
        if (framed)
            chunk = '#' + chunk + '$';
        const QList<QByteArray> packets = splitter.feed(chunk);
        for (const QByteArray &packet : packets) {
            if (packet.size() > PacketSplitter::MaxPacketBytes)
                fuzzFinding("packet longer than the splitter's limit", QString::number(packet.size()));
            link.ComDataPacket1Packet(QString::fromLatin1(packet));
        }
    }
    if (airCase) {
        DevicePoller poller(view, DevicePoller::Devices{}, [] { return QMap<QString, QString>(); });
        poller.tick();
    }
    return 0;
}
