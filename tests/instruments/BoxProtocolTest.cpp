// The pieces of the box link that need no peer: the Telnet filter, the message framing and the
// field split of the box's messages.
#include "common/DebugLog.h"
#include "instruments/BoxMessageFramer.h"
#include "instruments/BoxReceiver.h"
#include "instruments/TelnetFilter.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(TelnetFilter, RefusesEveryOptionAndKeepsItsStateAcrossReads)
{
    struct Case {
        const char *name;
        QList<QByteArray> chunks;
        QByteArray data;
        QByteArray reply;
    };
    const QList<Case> cases = {
        {"plain text passes", {"12.5|21.0\r\n"}, "12.5|21.0\r\n", {}},
        {"DO is refused with WONT", {bytes({0xFF, 0xFD, 0x18}) + "ok"}, "ok", bytes({0xFF, 0xFC, 0x18})},
        {"WILL is refused with DONT", {bytes({0xFF, 0xFB, 0x01})}, {}, bytes({0xFF, 0xFE, 0x01})},
        {"WONT and DONT get no answer", {bytes({0xFF, 0xFC, 0x01, 0xFF, 0xFE, 0x03})}, {}, {}},
        {"a doubled FF is one data byte", {bytes({'a', 0xFF, 0xFF, 'b'})}, bytes({'a', 0xFF, 'b'}), {}},
        {"sub-negotiation is dropped whole",
         {bytes({'x', 0xFF, 0xFA, 0x18, 0x01, 0xFF, 0xFF, 0xFF, 0xF0, 'y'})},
         "xy",
         {}},
        {"two-byte commands are dropped", {bytes({'a', 0xFF, 0xF1, 'b', 0xFF, 0xF9})}, "ab", {}},
        {"a request split after IAC", {bytes({'a', 0xFF}), bytes({0xFD, 0x1F, 'b'})}, "ab", bytes({0xFF, 0xFC, 0x1F})},
        {"a request split before its option", {bytes({0xFF, 0xFB}), bytes({0x03})}, {}, bytes({0xFF, 0xFE, 0x03})},
        {"a sub-negotiation over three reads",
         {bytes({0xFF, 0xFA, 0x20}), bytes({'9', '6', 0xFF}), bytes({0xF0, 'z'})},
         "z",
         {}},
        {"a greeting of several requests",
         {bytes({0xFF, 0xFD, 0x18, 0xFF, 0xFD, 0x20, 0xFF, 0xFB, 0x01, 0xFF, 0xFB, 0x03}) + "7.1|20.0\r\n"},
         "7.1|20.0\r\n",
         bytes({0xFF, 0xFC, 0x18, 0xFF, 0xFC, 0x20, 0xFF, 0xFE, 0x01, 0xFF, 0xFE, 0x03})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TelnetFilter filter;
        QByteArray data, reply;
        for (const QByteArray &chunk : c.chunks) {
            const TelnetFilter::Result result = filter.filter(chunk);
            data += result.data;
            reply += result.reply;
        }
        EXPECT_EQ(data.toHex(' '), c.data.toHex(' '));
        EXPECT_EQ(reply.toHex(' '), c.reply.toHex(' '));
    }
}

TEST(TelnetFilter, DoublesFFOnTheWire)
{
    EXPECT_EQ(TelnetFilter::escape("|AT_S01|"), QByteArray("|AT_S01|"));
    EXPECT_EQ(TelnetFilter::escape(bytes({'a', 0xFF, 'b', 0xFF})).toHex(' '), QByteArray("61 ff ff 62 ff ff"));
}

TEST(BoxMessageFramer, HandsOverWholeMessagesHoweverTheStreamIsCut)
{
    const QByteArray stream = "10.5|21.5|12.08.2021|14:30:05\r\n10.4|21.5|12.08.2021|14:30:15\r\ntheend\r\n";
    const QStringList expected = {"10.5|21.5|12.08.2021|14:30:05", "10.4|21.5|12.08.2021|14:30:15", "theend"};
    for (const int piece : {1, 2, 3, 7, 31, 1000}) {
        SCOPED_TRACE(piece);
        BoxMessageFramer framer;
        QStringList messages;
        for (qsizetype at = 0; at < stream.size(); at += piece)
            messages += framer.feed(stream.mid(at, piece));
        EXPECT_EQ(messages, expected);
        EXPECT_FALSE(framer.hasPartial());
    }
}

TEST(BoxMessageFramer, WithoutLineEndsAPauseEndsTheMessage)
{
    BoxMessageFramer framer;
    EXPECT_TRUE(framer.feed("123.4").isEmpty());
    EXPECT_TRUE(framer.feed("5|21.5").isEmpty());
    ASSERT_TRUE(framer.hasPartial());
    EXPECT_EQ(framer.gapMs(), BoxMessageFramer::IdleGapMs);
    EXPECT_EQ(framer.takePartial(), QStringLiteral("123.45|21.5"));

    // Once the box showed that it ends its lines, a short pause no longer cuts a message.
    EXPECT_EQ(framer.feed("1.0|2.0\n3.0"), QStringList{"1.0|2.0"});
    EXPECT_EQ(framer.gapMs(), BoxMessageFramer::LineModeGapMs);
    EXPECT_EQ(framer.feed("|4.0\r\n"), QStringList{"3.0|4.0"});

    // While lines are held, no pause ends a line; a box without line ends keeps its pauses.
    framer.setHoldLines(true);
    EXPECT_TRUE(framer.feed("-498").isEmpty());
    EXPECT_FALSE(framer.awaitsPause());
    EXPECT_EQ(framer.feed("9.4|21.0|12.08.2021|19:53:19\n"), QStringList{"-4989.4|21.0|12.08.2021|19:53:19"});
    BoxMessageFramer plain;
    plain.setHoldLines(true);
    EXPECT_TRUE(plain.feed("123.45|21.5").isEmpty());
    EXPECT_TRUE(plain.awaitsPause());
}

// A peer that floods the port without a line end made one message of 33 MB before.
TEST(BoxMessageFramer, AnOversizedMessageIsDroppedOnceAndTheNextLineEndResynchronises)
{
    constexpr qsizetype Max = BoxMessageFramer::MaxMessageBytes;
    DebugLog::clear();
    BoxMessageFramer framer;
    const QByteArray longest(Max, '7');
    EXPECT_EQ(framer.feed(longest + "\r\n"), QStringList{QString::fromLatin1(longest)});
    EXPECT_TRUE(DebugLog::lines().isEmpty());

    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 512; ++i) { // 32 MB in reads of 64 kB
        EXPECT_TRUE(framer.feed(chunk).isEmpty());
        ASSERT_FALSE(framer.hasPartial()) << "the message grows past the limit after " << i << " reads";
        EXPECT_TRUE(framer.awaitsPause());
    }
    EXPECT_EQ(framer.feed("xxxx\r\n10.5|21.5\r\n"), QStringList{"10.5|21.5"});
    EXPECT_EQ(DebugLog::lines().size(), 1);
    // One byte too many, cut anywhere, is dropped whole too.
    EXPECT_TRUE(framer.feed(longest.left(100)).isEmpty());
    EXPECT_TRUE(framer.feed(longest.mid(100) + "8").isEmpty());
    EXPECT_EQ(framer.feed("\n1.0|2.0\n"), QStringList{"1.0|2.0"});
    EXPECT_EQ(DebugLog::lines().size(), 2);

    // A box without line ends resynchronises at the pause after the flood.
    BoxMessageFramer plain;
    EXPECT_TRUE(plain.feed(QByteArray(Max + 1, '1')).isEmpty());
    EXPECT_TRUE(plain.awaitsPause());
    EXPECT_EQ(plain.takePartial(), QString());
    EXPECT_TRUE(plain.feed("123.45|21.5").isEmpty());
    EXPECT_EQ(plain.takePartial(), QStringLiteral("123.45|21.5"));
    DebugLog::clear();
}

// A peer that keeps sending over-long messages, each ended by a line end, adds a line to the
// debug log for each; the log keeps the newest lines, so it stays within its bound however long
// the peer goes on, and the start-up lines before the flood make room first.
TEST(BoxMessageFramer, AFloodOfOversizedMessagesKeepsTheDebugLogBounded)
{
    DebugLog::clear();
    DebugLog::add(QStringLiteral("PROFIL.........: Desktop"));
    BoxMessageFramer framer;
    const QByteArray oversized = QByteArray(BoxMessageFramer::MaxMessageBytes + 1, 'x') + "\r\n";
    const qsizetype flood = 3 * DebugLog::MaxLines;
    for (qsizetype i = 0; i < flood; ++i)
        ASSERT_TRUE(framer.feed(oversized).isEmpty());
    const QStringList lines = DebugLog::lines();
    EXPECT_EQ(lines.size(), DebugLog::MaxLines);
    EXPECT_FALSE(lines.contains(QStringLiteral("PROFIL.........: Desktop")));
    EXPECT_EQ(lines.last(),
              QStringLiteral("Box-Nachricht über %1 Bytes verworfen.........").arg(BoxMessageFramer::MaxMessageBytes));

    // A step that finishes later still replaces its own line, and a finished step its last one.
    DebugLog::add(QStringLiteral("Lade Sonden.db.........."));
    DebugLog::replaceLast(QStringLiteral("Lade Sonden.db..........Erfolg"));
    DebugLog::replaceLine(QStringLiteral("fehlt.........."), QStringLiteral("fehlt..........Erfolg"));
    EXPECT_EQ(DebugLog::lines().size(), DebugLog::MaxLines);
    EXPECT_EQ(DebugLog::lines().mid(DebugLog::MaxLines - 2),
              QStringList({"Lade Sonden.db..........Erfolg", "fehlt..........Erfolg"}));
    DebugLog::clear();
}

TEST(BoxReceiver, SplitsFieldsLikeTheBoxExpects)
{
    struct Case {
        QString block;
        QStringList fields;
    };
    const QList<Case> cases = {
        {"123,45|21,5", {"123,45", "21,5"}},
        {"123,45|21,5\r\n", {"123,45", "21,5"}},
        {"a||b", {"a", "", "b"}},
        {"|a", {"", "a"}},
        {"a|", {"a", ""}},
        {"  a b|c", {"a", "b", "c"}},
        {"a \t |b", {"a", "b"}},
        {"\"x y|z\"|w", {"x y|z", "w"}},
        {"12_08_2021-14_30.log", {"12_08_2021-14_30.log"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block.toStdString());
        EXPECT_EQ(BoxReceiver::splitFields(c.block), c.fields);
    }
}
