#include "platform/SerialNameSpace.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace SerialNameSpace;

TEST(SerialNameSpace, ListsConvertersAndOverridesOnlyWhilePresent)
{
    const QList<FoundPort> plugged = {{QStringLiteral("/dev/ttyUSB2"), 0x0403},
                                      {QStringLiteral("/dev/ttyUSB0"), 0x10C4},
                                      {QStringLiteral("/dev/ttyUSB1"), 0x0403},
                                      {QStringLiteral("/dev/ttyACM0"), 0x0403},  // no COM name
                                      {QStringLiteral("/dev/ttyUSB3"), 0x2341}}; // another maker
    const QSet<QString> existing = {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1"),
                                    QStringLiteral("/dev/ttyUSB2"), QStringLiteral("/dev/ttyUSB3"),
                                    QStringLiteral("/dev/pts/7")};
    const auto exists = [&existing](const QString &path) { return existing.contains(path); };
    using Map = QMap<QString, QString>;
    const struct {
        const char *what;
        QList<FoundPort> found;
        QString serialComm, comPorts;
        Map expected;
    } cases[] = {
        {"converters in path order",
         plugged,
         {},
         {},
         Map{{"\\Device\\VCP0", "COM2"}, {"\\Device\\VCP1", "COM3"}, {"\\Device\\Silabser0", "COM1"}}},
        {"nothing plugged", {}, {}, {}, Map{}},
        {"a simulator on a pseudo-terminal",
         {},
         QStringLiteral("\\Device\\VCP0=COM5"),
         QStringLiteral("5=/dev/pts/7"),
         Map{{"\\Device\\VCP0", "COM5"}}},
        {"an override replaces the found converter", plugged.mid(1, 2),
         QStringLiteral(" \\Device\\VCP0 = COM5 ;\\Device\\Silabser0=COM9"),
         QStringLiteral("5=/dev/pts/7;9=/dev/pts/8"),
         Map{{"\\Device\\VCP0", "COM5"}}}, // COM9's path is gone: absent like an unplugged one
        {"an entry whose port has no device is absent",
         {},
         QStringLiteral("\\Device\\VCP0=COM12;garbage;=COM3"),
         {},
         Map{}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entriesFrom(c.found, c.serialComm, c.comPorts, exists), c.expected);
    }
}

TEST(SerialNameSpace, PortNamesAndPaths)
{
    EXPECT_EQ(portNumber(QStringLiteral("COM7")), 7);
    EXPECT_EQ(portNumber(QStringLiteral("COM")), 0);
    EXPECT_EQ(portNumber(QStringLiteral("LPT1")), 0);
    EXPECT_EQ(portPathFrom(1, {}), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(portPathFrom(5, QStringLiteral("4=/dev/pts/1;5=/dev/pts/3")), QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(portPathFrom(6, QStringLiteral("5=/dev/pts/3")), QStringLiteral("/dev/ttyUSB5"));
}
