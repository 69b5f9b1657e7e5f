/*
 * Checks how an order name and a list of name parts become the folder and the file name of a
 * protocol PDF. The fixture's path() hands both to ProtocolPdfFile together with a protocol folder
 * in the temporary home, and the tests compare the folder, filePath or error that comes back. A
 * successful call also leaves the folder in place, so several tests go on to create the file
 * itself: a name may look right and still be refused by the file system. The inputs go from
 * ordinary names over path text and odd characters to the byte limit and a folder that cannot be
 * made.
 */
#include "TempHome.h"

#include "reports/ProtocolFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class ProtocolFileNameTest : public TempHomeTest {
protected:
    // Ends in a slash because the expectations append a subfolder or a file name to it directly.
    QString folder() const { return home.file(QStringLiteral("Desktop/Protokolle PeloDP 2/")); }

    ProtocolPdfPath path(const QString &order, const QStringList &parts)
    {
        return ProtocolPdfFile(ProtocolPdfRequest{folder(), order, parts});
    }
};

// Parts are joined with underscores and keep their blanks, dots and umlauts. An order adds one
// subfolder; an empty order puts the file straight into the protocol folder.
TEST_F(ProtocolFileNameTest, NamesAsTheProtocolsHaveThem)
{
    const QStringList single{QStringLiteral("DP-17"), QStringLiteral("14.03.2021"), QStringLiteral("DWA-A 139 Schacht"),
                             QStringLiteral("Zavuzozira")};
    struct Case {
        QString order;
        QStringList parts;
        QString relative;
    } cases[] = {
        {{}, single, QStringLiteral("DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf")},
        {QStringLiteral("A-2021-5"), single,
         QStringLiteral("A-2021-5/DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf")},
        {{},
         QStringList{QStringLiteral("H1"), QStringLiteral("Schacht")} + single,
         QStringLiteral("H1_Schacht_DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf")},
        // An empty designation and object type leave their underscores.
        {{},
         QStringList{QString(), QString()} + single,
         QStringLiteral("__DP-17_14.03.2021_DWA-A 139 Schacht_Zavuzozira.pdf")},
        {{},
         {QStringLiteral("DP-17-3"), QStringLiteral("14.03.2021"), QStringLiteral("DIN EN 1610"), QStringLiteral("Kö")},
         QStringLiteral("DP-17-3_14.03.2021_DIN EN 1610_Kö.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.relative.toStdString());
        const ProtocolPdfPath result = path(c.order, c.parts);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.filePath, folder() + c.relative);
        // Nothing in this test makes the folder; the call has to, or writing to filePath would
        // fail.
        EXPECT_TRUE(QFileInfo(result.filePath).dir().exists());
    }
}

// Slashes in an order or a client must not add or leave a folder level. The order "../../.." ends
// as "_-.-.": the slashes turn into hyphens, the leading dots into one underscore and each later
// pair of dots into one dot. Control characters are dropped, so "A\n1\t\x01" gives "A1".
TEST_F(ProtocolFileNameTest, UserTextNeverLeavesTheProtocolFolderAndStaysAValidName)
{
    // 300 of them make 600 bytes, too long for the subfolder and for the file name alike. 127 fit
    // in 254 bytes and a 128th would make 256, hence left(127) in the expected folder.
    const QString long300 = QString(300, QChar(0x00fc)); // "ü" takes two bytes each
    struct Case {
        QString order;
        QString client;
        QString expectedFolder; // relative to the protocol folder
    } cases[] = {
        {{}, QStringLiteral("../../etc/passwd"), QString()},
        {{}, QStringLiteral("..\\..\\Windows"), QString()},
        {QStringLiteral("../../.."), QStringLiteral("Kunde"), QStringLiteral("_-.-./")},
        {QStringLiteral(".."), QStringLiteral("Kunde"), QStringLiteral("_/")},
        {QStringLiteral("/tmp/x"), QStringLiteral("Kunde"), QStringLiteral("-tmp-x/")},
        {QStringLiteral("A\n1\t\x01"), QStringLiteral("Firma\r\nGmbH\x7f"), QStringLiteral("A1/")},
        {long300, long300, long300.left(127) + QLatin1Char('/')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.client.left(40).toStdString());
        const ProtocolPdfPath result =
            path(c.order, {QStringLiteral("DP-1"), QStringLiteral("01.02.2021"), QStringLiteral("Norm"), c.client});
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.folder, folder() + c.expectedFolder);
        const QFileInfo file(result.filePath);
        // The file must lie directly in the returned folder: a slash left in the client's name
        // would push it a level deeper and the two paths would differ.
        EXPECT_EQ(file.absolutePath() + QLatin1Char('/'), result.folder);
        EXPECT_TRUE(result.filePath.endsWith(QLatin1String(".pdf")));
        // Measured in UTF-8 bytes, not in characters, since the limit of a file name counts bytes.
        EXPECT_LE(file.fileName().toUtf8().size(), 255);
        for (QChar ch : file.fileName())
            EXPECT_GE(ch.unicode(), 0x20);
        // The name can really be created.
        QFile created(result.filePath);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly)) << created.errorString().toStdString();
    }
}

// None of these may give a hidden file or folder, a folder of blanks or a name the file system
// refuses.
TEST_F(ProtocolFileNameTest, OddNamesStayVisibleAndCanBeCreated)
{
    const QString date = QStringLiteral("01.02.2021");
    // An order with nothing left but blanks or control characters counts as no order, while one
    // made of dots still gets a folder "_". A name without any text becomes "_". For the parts
    // "...." and "" the first underscore stands for the dots and the second one joins the parts. A
    // lone surrogate is dropped as it has no UTF-8 form; a whole pair such as U+1F600 stays.
    struct Case {
        QString order;
        QStringList parts;
        QString relative;
    } cases[] = {
        {QStringLiteral("..."), {QStringLiteral("DP-1")}, QStringLiteral("_/DP-1.pdf")},
        {QStringLiteral("...."), {QStringLiteral("DP-1")}, QStringLiteral("_/DP-1.pdf")},
        {QStringLiteral(".A-1"), {QStringLiteral("DP-1")}, QStringLiteral("_A-1/DP-1.pdf")},
        {QStringLiteral("   "), {QStringLiteral("DP-1")}, QStringLiteral("DP-1.pdf")},
        {QStringLiteral("\t\r\n"), {QStringLiteral("DP-1")}, QStringLiteral("DP-1.pdf")},
        {{}, {QString()}, QStringLiteral("_.pdf")},
        {{}, {}, QStringLiteral("_.pdf")},
        {{}, {QStringLiteral("...."), QString()}, QStringLiteral("__.pdf")},
        {{}, {QStringLiteral(".17"), date}, QStringLiteral("_17_01.02.2021.pdf")},
        {{},
         {QStringLiteral("DP-1"), date, QStringLiteral("K\u00f6\U0001F600")},
         QStringLiteral("DP-1_01.02.2021_K\u00f6\U0001F600.pdf")},
        // Halves of surrogate pairs, as a paste of broken text can bring them.
        {QString(QChar(0xD800)) + QStringLiteral("A"),
         {QStringLiteral("DP-1"), QString(QChar(0xDC00)) + QStringLiteral("Kunde") + QChar(0xD83D)},
         QStringLiteral("A/DP-1_Kunde.pdf")},
        {QString(QChar(0xDC00)), {QString(QChar(0xD83D)), date}, QStringLiteral("_01.02.2021.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.relative.toStdString());
        const ProtocolPdfPath result = path(c.order, c.parts);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.filePath, folder() + c.relative);
        QFile created(result.filePath);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly)) << created.errorString().toStdString();
        created.close();
        EXPECT_TRUE(QFileInfo::exists(result.filePath));
    }
}

TEST_F(ProtocolFileNameTest, ANameOfExactlyTheByteLimitIsKeptAndOneByteMoreIsCutAtACharacter)
{
    // 127 times two bytes and one for the "a" make exactly 255. The stem below has 125 times two
    // and one, 251 bytes, which leaves four for ".pdf". One "b" more goes over the limit and is
    // cut off again; one "ü" more is dropped whole, which leaves 254 and 250 bytes.
    const QString order255 = QString(127, QChar(0x00fc)) + QLatin1Char('a'); // "ü" takes two bytes
    const QString stem251 = QString(125, QChar(0x00fc)) + QLatin1Char('a');
    struct Case {
        QString order;
        QString part;
        QString expectedFolder;
        QString expectedStem;
    } cases[] = {
        {order255, stem251, order255, stem251},
        {order255 + QLatin1Char('b'), stem251 + QLatin1Char('b'), order255, stem251},
        {QString(127, QChar(0x00fc)) + QChar(0x00fc), QString(125, QChar(0x00fc)) + QChar(0x00fc),
         QString(127, QChar(0x00fc)), QString(125, QChar(0x00fc))},
        // A character of four bytes across the limit goes whole.
        {QString(253, QLatin1Char('o')) + QStringLiteral("\U0001F600"),
         QString(249, QLatin1Char('p')) + QStringLiteral("\U0001F600"), QString(253, QLatin1Char('o')),
         QString(249, QLatin1Char('p'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part.size());
        const ProtocolPdfPath result = path(c.order, {c.part});
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.folder, folder() + c.expectedFolder + QLatin1Char('/'));
        EXPECT_EQ(result.filePath, result.folder + c.expectedStem + QStringLiteral(".pdf"));
        QFile created(result.filePath);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly)) << created.errorString().toStdString();
    }
}

// A line edit takes 32,767 characters; the name made of them is cut to what the file system
// takes. How fast that is: bench/ReportBench.cpp.
TEST_F(ProtocolFileNameTest, ALongNameIsShortened)
{
    // The stem may take 251 bytes. "DP-1_" uses five, and the remaining 246 hold 123 "ü", so the
    // third part of dots lies beyond the cut and leaves no trace in the name.
    const QString longest = QString(32767, QChar(0x00fc));
    const ProtocolPdfPath result = path(longest, {QStringLiteral("DP-1"), longest, QString(32767, QLatin1Char('.'))});
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // "DP-1_", 123 "ü" and ".pdf".
    EXPECT_EQ(QFileInfo(result.filePath).fileName(), QStringLiteral("DP-1_") + QString(123, QChar(0x00fc)) + ".pdf");
}

TEST_F(ProtocolFileNameTest, ASubfolderThatCannotBeCreatedIsAnError)
{
    // The folder must exist before the blocker can be opened in it, as QFile::open() creates no
    // folders and path() has not run yet.
    QDir().mkpath(folder());
    QFile blocker(folder() + QStringLiteral("A-1"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should go
    blocker.close();
    const ProtocolPdfPath result = path(QStringLiteral("A-1"), {QStringLiteral("DP-1")});
    EXPECT_FALSE(result.ok());
    // On failure no path is handed out, so a caller cannot write to a place that was never made.
    EXPECT_TRUE(result.filePath.isEmpty());
    EXPECT_TRUE(result.error.contains(QStringLiteral("konnte nicht angelegt werden"))) << result.error.toStdString();
}

} // namespace
