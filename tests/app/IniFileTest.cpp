/*
 * Checks how IniFile reads, changes and saves an INI file, by its answers and by the exact bytes
 * on disk. The tests seed a file in the temporary home with writeAll, work on it through one or
 * more IniFile objects and compare the outcome with readAll, so the check of the bytes does not
 * rest on the class under test. Refused and broken-off saves are brought about with folders in the
 * way, permission bits and child processes under a file size limit. Those children report through
 * their return value, which the parent test compares.
 */
#include "FileAccess.h"
#include "TempHome.h"

#include "data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Opens without the Text flag, so carriage returns and encoding bytes reach the comparison
// unchanged.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Opening with WriteOnly alone empties an existing file first, and the QFile closes on return, so
// an IniFile used afterwards finds the complete content. The ASSERT needs a function returning
// void, and its failure ends this helper but not the calling test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IniFileTest : public TempHomeTest {
protected:
    // Initialised after the TempHomeTest base, so home already exists here. This only names the
    // file; nothing is on disk until a test writes it.
    QString path = home.file(QStringLiteral("test.ini"));
};

} // namespace

TEST_F(IniFileTest, NamesIgnoreCaseAndAnEmptyValueDiffersFromAMissingOne)
{
    // One text holds the awkward cases together: blanks around name and value, an empty value,
    // quotes, a key and a section repeated in other case, and a section without keys.
    writeAll(path, "; Kommentar\n"
                   "[System]\n"
                   "  Berichtsnummer = 17 \n"
                   "QVLTKali=\n"
                   "Quoted=\"a b\"\n"
                   "berichtsnummer=99\n"
                   "[system]\n"
                   "Second=x\n"
                   "[Leer]\n");
    IniFile ini(path);
    // Of the two keys that differ only in case the first wins, so 17 and not 99, and the blanks
    // around the value are gone.
    EXPECT_EQ(ini.readString(QStringLiteral("SYSTEM"), QStringLiteral("BERICHTSNUMMER")), QStringLiteral("17"));
    // Present but empty reads empty; only a missing key gives the default.
    EXPECT_TRUE(ini.valueExists(QStringLiteral("System"), QStringLiteral("QVLTKali")));
    // The default "d" would show up here if an empty value were taken for a missing key. QString()
    // equals both a null and an empty string, so only the absence of text is checked.
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("QVLTKali"), QStringLiteral("d")), QString());
    EXPECT_FALSE(ini.valueExists(QStringLiteral("System"), QStringLiteral("Hysterese")));
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Hysterese"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The quotes that enclose the value are not part of what is read.
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Quoted")), QStringLiteral("a b"));
    // The first of duplicate sections counts.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("System"), QStringLiteral("Second")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("leer")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Kommentar")));
}

TEST_F(IniFileTest, NumbersAndSwitchesFallBackToTheDefaultUnlessTheValueIsAWholeNumber)
{
    writeAll(path, "[S]\nzero=0\none=1\ntwo=2\nminus=-1\nfalse=false\ntrue=TRUE\nempty=\nfrac=1.5\nspaced= 3 \n");
    IniFile ini(path);
    const struct {
        const char *key;
        // No row holds the number 7, so a 7 can only come from the default.
        int integer; // read with default 7
        // The two columns differ exactly where the value is no whole number and the default
        // decides. For a whole number they agree: 0 is off, and 1, 2 and -1 are on. The words
        // "false" and "TRUE" are not numbers, so they leave the default standing.
        bool onWhenDefaultOn;
        bool onWhenDefaultOff;
    } cases[] = {
        {"zero", 0, false, false}, {"one", 1, true, true},      {"two", 2, true, true},    {"minus", -1, true, true},
        {"false", 7, true, false}, {"true", 7, true, false},    {"empty", 7, true, false}, {"frac", 7, true, false},
        {"spaced", 3, true, true}, {"missing", 7, true, false},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(ini.readInteger(QStringLiteral("S"), key, 7), c.integer) << c.key;
        EXPECT_EQ(ini.readBool(QStringLiteral("S"), key, true), c.onWhenDefaultOn) << c.key;
        EXPECT_EQ(ini.readBool(QStringLiteral("S"), key, false), c.onWhenDefaultOff) << c.key;
    }
}

TEST_F(IniFileTest, WritesChangeOneLineAndKeepOrderCommentsAndLineEnds)
{
    writeAll(path, "; von Hand\r\n[System]\r\nDesign=Fusion\r\n; Notiz\r\nKTV=1\r\n\r\n[COM]\r\nZNR=3\r\n");
    IniFile ini(path);
    // The key is found without regard to case, and its line keeps the spelling it had: KTV=1
    // becomes KTV=2, not ktv=2.
    ASSERT_TRUE(ini.writeString(QStringLiteral("system"), QStringLiteral("ktv"), QStringLiteral("2")));
    // A new key goes after the last key of its section, ahead of the blank line that sets off
    // [COM].
    ASSERT_TRUE(ini.writeString(QStringLiteral("System"), QStringLiteral("Logo"), QStringLiteral("0")));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("COM"), QStringLiteral("Pbox"), -1));
    // A section that does not exist yet is added at the end of the file, and false is written as
    // 0. The added lines take over the \r\n of the rest.
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Update"), QStringLiteral("OnStart"), false));
    EXPECT_EQ(readAll(path), QByteArray("; von Hand\r\n[System]\r\nDesign=Fusion\r\n; Notiz\r\nKTV=2\r\nLogo=0\r\n\r\n"
                                        "[COM]\r\nZNR=3\r\nPbox=-1\r\n[Update]\r\nOnStart=0\r\n"));
}

TEST_F(IniFileTest, ANewFileIsWrittenInUtf8AndAWindows1252FileIsReadAsSuch)
{
    IniFile fresh(path);
    // Making the object creates no file; the first write does.
    EXPECT_FALSE(fresh.fileExists());
    EXPECT_EQ(fresh.readString(QStringLiteral("System"), QStringLiteral("BehälterDM"), QStringLiteral("d")),
              QStringLiteral("d"));
    ASSERT_TRUE(fresh.writeString(QStringLiteral("System"), QStringLiteral("BehälterDM"), QStringLiteral("94")));
    // \xC3\xA4 is the letter ä in UTF-8. A new file gets plain \n line ends.
    EXPECT_EQ(readAll(path), QByteArray("[System]\nBeh\xC3\xA4lterDM=94\n"));

    const QString old = home.file(QStringLiteral("old.ini"));
    // A lone \xE4 before a letter is not valid UTF-8, which is what makes the reader fall back; in
    // Windows-1252 it is ä, and \x80 is the euro sign. The literal is split before "fix" because f
    // is a hex digit and would otherwise be drawn into the escape.
    writeAll(old, "[System]\nBeh\xE4lterDM=100\nBerichtsnummerPr\xE4"
                  "fix=\x80-\n");
    IniFile legacy(old);
    // Ignoring case covers letters outside ASCII too: Ä finds ä.
    EXPECT_EQ(legacy.readString(QStringLiteral("SYSTEM"), QStringLiteral("BEHÄLTERDM")), QStringLiteral("100"));
    EXPECT_EQ(legacy.readString(QStringLiteral("System"), QStringLiteral("BerichtsnummerPräfix")),
              QStringLiteral("€-"));
    // Writing keeps the values and turns the file into UTF-8.
    ASSERT_TRUE(legacy.writeString(QStringLiteral("System"), QStringLiteral("Design"), QStringLiteral("Fusion")));
    EXPECT_EQ(legacy.readString(QStringLiteral("System"), QStringLiteral("BehälterDM")), QStringLiteral("100"));
    // The untouched lines are converted along with the new one, so the file never mixes two
    // encodings: \xE4 became \xC3\xA4 and \x80 became \xE2\x82\xAC.
    EXPECT_EQ(readAll(old), QByteArray("[System]\nBeh\xC3\xA4lterDM=100\nBerichtsnummerPr\xC3\xA4"
                                       "fix=\xE2\x82\xAC-\n"
                                       "Design=Fusion\n"));
}

// A byte-order mark in front of text that is no UTF-8 belongs to neither reading: the first
// section stays the first line, not "\xEF\xBB\xBF[System]".
TEST_F(IniFileTest, AFileWithAByteOrderMarkThatFallsBackToWindows1252KeepsItsFirstSection)
{
    writeAll(path, "\xEF\xBB\xBF[System]\nBeh\xE4lterDM=100\n[COM]\nZNR=3\n");
    IniFile ini(path);
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("System")));
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("BehälterDM")), QStringLiteral("100"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("System"), QStringLiteral("Design"), QStringLiteral("Fusion")));
    // The mark is gone after the write, and Design lands inside [System], ahead of [COM].
    EXPECT_EQ(readAll(path), QByteArray("[System]\nBeh\xC3\xA4lterDM=100\nDesign=Fusion\n[COM]\nZNR=3\n"));
}

TEST_F(IniFileTest, ALineBreakInAValueNeverAddsAKeyOrASection)
{
    writeAll(path, "[LetzterKunde]\nBezeichnung=Alt\n");
    IniFile ini(path);
    // Each break becomes one blank, with \r\n counting as a single break: "a\n\nb" gives two
    // blanks, "\r\n" only one. The last row covers the line separator, the next-line character and
    // the vertical tab.
    const struct {
        const char16_t *value;
        const char16_t *written;
    } cases[] = {
        {u"Muster GmbH\r\n[Update]\r\nServer=http://127.0.0.1:1/", u"Muster GmbH [Update] Server=http://127.0.0.1:1/"},
        {u"a\n[Update]\nServer=x", u"a [Update] Server=x"},
        {u"a\r[Update]\rServer=x", u"a [Update] Server=x"},
        {u"a\n\nb", u"a  b"},
        {u"a\u2028b\u0085c\u000Bd", u"a b c d"},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        SCOPED_TRACE(value.toStdString());
        // The same object writes every row into the same line, so anything that an earlier row
        // left behind would show in the comparison of the whole file.
        ASSERT_TRUE(ini.writeString(QStringLiteral("LetzterKunde"), QStringLiteral("Bezeichnung"), value));
        EXPECT_EQ(readAll(path), "[LetzterKunde]\nBezeichnung=" + QString::fromUtf16(c.written).toUtf8() + "\n");
        // A new object has to parse the file, so the value cannot come from what ini remembers.
        IniFile again(path);
        EXPECT_EQ(again.readString(QStringLiteral("LetzterKunde"), QStringLiteral("Bezeichnung")),
                  QString::fromUtf16(c.written));
        EXPECT_FALSE(again.sectionExists(QStringLiteral("Update")));
    }
    // A name with a line break cannot start a line of its own either.
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Neu\n[Update]"), QStringLiteral("Server\r\nServer"), QStringLiteral("x")));
    EXPECT_FALSE(IniFile(path).sectionExists(QStringLiteral("Update")));
    // Names are flattened like values: "Neu\n[Update]" becomes the one header "[Neu [Update]]".
    EXPECT_TRUE(readAll(path).endsWith("[Neu [Update]]\nServer Server=x\n")) << readAll(path).toStdString();
}

TEST_F(IniFileTest, AWriteTheSystemRefusesReportsFailureAndLeavesNothingBehind)
{
    // A folder where the file should be: the save cannot replace it.
    const QString blocked = home.file(QStringLiteral("blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    IniFile ini(blocked);
    EXPECT_FALSE(ini.writeString(QStringLiteral("System"), QStringLiteral("Berichtsnummer"), QStringLiteral("2")));
    EXPECT_FALSE(ini.errorString().isEmpty());

    // The write does not create the missing folders; it fails instead.
    IniFile missingFolder(home.file(QStringLiteral("no/such/folder/PeloDP.ini")));
    EXPECT_FALSE(missingFolder.writeString(QStringLiteral("System"), QStringLiteral("Debug"), QStringLiteral("x")));
    // Only files are listed, so the folder blocked.ini does not count and the list has to be
    // empty.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList());
}

namespace {

// 110 bytes in all. Changing 41 to 42 keeps that length, which the limits in the tests below build
// on.
const QByteArray kSettings = "[System]\nBerichtsnummer=41\nBerichtsnummerPr\xC3\xA4"
                             "fix=DP-\n[LetzterKunde]\nBezeichnung=Gemeindewerke Nord\nOrt=Bremen\n";

// Travels as the untyped context pointer, so a function run in the child must cast back to exactly
// this type.
struct ChildWrite {
    QString path;
};

// Returns 0 when the write was reported as done and 1 when it was refused. It uses no assertion,
// because a failure recorded in a child process does not reach the parent's test result.
int writeReportNumber(void *context)
{
    IniFile ini(static_cast<ChildWrite *>(context)->path);
    return ini.writeString(QStringLiteral("System"), QStringLiteral("Berichtsnummer"), QStringLiteral("42")) ? 0 : 1;
}

// Puts a 60-byte name in place of one of 18 bytes, so the file has to grow by 42 bytes.
int writeLongClient(void *context)
{
    IniFile ini(static_cast<ChildWrite *>(context)->path);
    return ini.writeString(QStringLiteral("LetzterKunde"), QStringLiteral("Bezeichnung"),
                           QStringLiteral("Zweckverband Abwasserbeseitigung Obere Ems, Betriebshof Nord"))
               ? 0
               : 1;
}

} // namespace

TEST_F(IniFileTest, AWriteCutShortByAFullDiskReportsFailureAndKeepsThePreviousFile)
{
    writeAll(path, kSettings);
    // Room for the first 16 bytes only, as on a disk that fills up during the save.
    ChildWrite write{path};
    // The settings need 110 bytes, so a limit of 16 breaks the save off within the second line.
    EXPECT_EQ(inChildWithFileSizeLimit(16, writeReportNumber, &write), 1) << "the cut-short write counted as done";
    EXPECT_EQ(readAll(path), kSettings);
    // Hidden files are listed as well, since a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("test.ini")})
        << "no temporary file is left behind";

    // With room enough the same write goes through.
    EXPECT_EQ(inChildWithFileSizeLimit(4096, writeReportNumber, &write), 0);
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")),
              QStringLiteral("42"));
}

TEST_F(IniFileTest, AReadOnlyFolderWithAWritableFileIsWrittenInPlace)
{
    // The superuser is not held back by permission bits, so without this the refusals below would
    // not come about.
    ASSERT_TRUE(obeyFilePermissions());
    const QString folder = home.file(QStringLiteral("fest"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/PeloDP.ini");
    writeAll(file, kSettings);
    // Without write permission on the folder no file can be created or renamed in it, while an
    // existing file can still be changed. A save by replacement is therefore ruled out here.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    IniFile ini(file);
    EXPECT_TRUE(ini.writeString(QStringLiteral("System"), QStringLiteral("Berichtsnummer"), QStringLiteral("42")))
        << ini.errorString().toStdString();
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")),
              QStringLiteral("42"));

    // A full disk during the write in place: the previous contents come back.
    const QByteArray before = readAll(file);
    ChildWrite longer{file};
    // The new text needs 152 bytes and the limit is 112, so the write breaks off. The previous 110
    // bytes still fit under the same limit, which leaves room to put them back.
    EXPECT_EQ(inChildWithFileSizeLimit(before.size() + 2, writeLongClient, &longer), 1);
    EXPECT_EQ(readAll(file), before);

    // Where neither the folder nor the file takes a write, the write says so.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    EXPECT_FALSE(ini.writeString(QStringLiteral("System"), QStringLiteral("Berichtsnummer"), QStringLiteral("43")));
    EXPECT_FALSE(ini.errorString().isEmpty());
    // The refused 43 must not linger in the object: it goes on giving what the file holds.
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")), QStringLiteral("42"));
    // Files in a folder without write permission cannot be deleted, so the permission is given
    // back before the temporary home goes.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    ASSERT_TRUE(obeyFilePermissions());
    writeAll(path, kSettings);
    // The file may be written but not read. A save that only looked at write access would replace
    // all settings with the single new key.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));

    IniFile ini(path);
    EXPECT_TRUE(ini.fileExists());
    EXPECT_TRUE(ini.unreadable());
    EXPECT_FALSE(ini.readError().isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(ini.writeString(QStringLiteral("System"), QStringLiteral("Debug"), QStringLiteral("true")));
    EXPECT_FALSE(ini.errorString().isEmpty());

    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(readAll(path), kSettings) << "left byte for byte";
    // Once readable again it is read and written as usual.
    EXPECT_FALSE(ini.unreadable());
    // The same object is used as before, so a failed read must not stick to it.
    EXPECT_EQ(ini.readString(QStringLiteral("System"), QStringLiteral("Berichtsnummer")), QStringLiteral("41"));
}

TEST_F(IniFileTest, AChangeOnDiskIsSeenByTheNextRead)
{
    writeAll(path, kSettings);
    IniFile reader(path);
    EXPECT_EQ(reader.readString(QStringLiteral("LetzterKunde"), QStringLiteral("Ort")), QStringLiteral("Bremen"));

    // Another writer on the same file, then another program with a file of the same size.
    IniFile writer(path);
    ASSERT_TRUE(writer.writeString(QStringLiteral("LetzterKunde"), QStringLiteral("Ort"), QStringLiteral("Minden")));
    EXPECT_EQ(reader.readString(QStringLiteral("LetzterKunde"), QStringLiteral("Ort")), QStringLiteral("Minden"));
    QByteArray edited = readAll(path);
    // Both words have six letters, so the file size stays the same and a check of the size alone
    // would miss the change.
    edited.replace("Minden", "Emden!");
    writeAll(path, edited);
    EXPECT_EQ(reader.readString(QStringLiteral("LetzterKunde"), QStringLiteral("Ort")), QStringLiteral("Emden!"));

    // A write of the reader starts from what is on disk now, not from what it saw before.
    ASSERT_TRUE(reader.writeString(QStringLiteral("System"), QStringLiteral("Debug"), QStringLiteral("true")));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("LetzterKunde"), QStringLiteral("Ort")),
              QStringLiteral("Emden!"));
    QFile::remove(path);
    // The reader wrote Debug itself, yet must not answer from memory once the file is gone.
    EXPECT_FALSE(reader.valueExists(QStringLiteral("System"), QStringLiteral("Debug")));
}
