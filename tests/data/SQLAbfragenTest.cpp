/*
 * Exercises the name query and the picture store and fetch helpers against a real database, with
 * one fixture that connects it before each test and keeps a handle for direct SQL. A test usually
 * inserts rows, writes an image file, calls a helper, then reads the column back with its own
 * SELECT, so that the helper is not checked by itself. Failures arrive by two routes, the returned
 * outcome and the recorded message boxes, and the tests check which of them a case uses. Storing
 * finds rows by test number, fetching by row ID.
 */
#include "DataTestFixture.h"

#include "data/Databases.h"
#include "data/SQLAbfragen.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>

namespace {

class SqlHelperTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // Must come before the handle is taken, since `run`, `pictureOf` and the tests all work on
        // the connection opened here.
        connectMainFromTemplate();
        db = Databases.SQLConnection1.database();
    }
    void run(const QString &statement)
    {
        QSqlQuery query(db);
        // A failed ASSERT leaves only this helper: the test is marked as failed but goes on after
        // the call.
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }
    // A small JPEG file; returns its bytes.
    QByteArray writeJpeg(const QString &path, const QSize &size = QSize(16, 8))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // EXPECT instead of ASSERT, because ASSERT returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(image.save(path, "JPEG"));
        // The expected bytes are read back from disk, because the stored picture has to match the
        // encoded file, not the pixels.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // NULL and an empty value both come out as an empty array here, so tests that need NULL call
    // `isNull()` on the scalar itself.
    QByteArray pictureOf(const QString &statement) { return scalar(db, statement).toByteArray(); }

    QSqlDatabase db;
};

} // namespace

TEST_F(SqlHelperTest, QueryNameListReturnsTheNamesInRowOrder)
{
    EXPECT_TRUE(QueryNameList(QStringLiteral("SELECT Name FROM Prufer;")).isEmpty());
    // The repeated name must stay twice and the semicolon and quotes must survive, so the result
    // can be neither deduplicated nor split on separators.
    run(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Schmidt', 'Sachkundiger'), ('Ärger; \"x\"', "
                       "'Fachkundiger'), ('Schmidt', 'Sachverständiger')"));
    EXPECT_EQ(QueryNameList(QStringLiteral("SELECT Name FROM Prufer;")),
              (QStringList{"Schmidt", "Ärger; \"x\"", "Schmidt"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SqlHelperTest, QueryNameListShowsTheDatabaseErrorAndReturnsWhatItHas)
{
    EXPECT_TRUE(QueryNameList(QStringLiteral("SELECT Name FROM Unbekannt;")).isEmpty());
    // ASSERT, because `first()` below must not be called on an empty list.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Unbekannt")))
        << messages.texts().first().toStdString();
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Information);
}

TEST_F(SqlHelperTest, StoredPictureGoesUnchangedIntoEveryRowOfTheTestNumberAndFetchesAsAnImage)
{
    // Two rows share W-12 and must both get the picture; W-13 shows that the update stays within
    // its number.
    run(QStringLiteral(
        "INSERT INTO WasserPrufung (WasserID, Prufnummer) VALUES (1, 'W-12'), (2, 'W-12'), (3, 'W-13')"));
    const QString file = home.file(QStringLiteral("foto.jpg"));
    // The 4:3 size makes the preview check below meaningful: to fit 16 x 16, 32 x 24 is halved to
    // 16 x 12, so the width reaches the limit and the height stays under it.
    const QByteArray bytes = writeJpeg(file, QSize(32, 24));

    const PictureStoreResult result = StorePictureWasserPrufung(QStringLiteral("Bild2"), file, QStringLiteral("W-12"));
    EXPECT_EQ(result.outcome, PictureStoreOutcome::Stored);
    EXPECT_EQ(pictureOf(QStringLiteral("SELECT Bild2 FROM WasserPrufung WHERE WasserID = 1")), bytes);
    EXPECT_EQ(pictureOf(QStringLiteral("SELECT Bild2 FROM WasserPrufung WHERE WasserID = 2")), bytes);
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT Bild2 FROM WasserPrufung WHERE WasserID = 3")).isNull());

    const FetchedPicture fetched = FetchPictureWasserPrufung(QStringLiteral("Bild2"), QStringLiteral("2"));
    EXPECT_EQ(fetched.outcome, FetchedPicture::Picture);
    EXPECT_EQ(fetched.image.size(), QSize(32, 24));
    // For a preview it is decoded no larger than the preview, in proportion.
    EXPECT_EQ(FetchPictureWasserPrufung(QStringLiteral("Bild2"), QStringLiteral("2"), QSize(16, 16)).image.size(),
              QSize(16, 12));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SqlHelperTest, EachTableFindsItsRowsByItsOwnKeys)
{
    run(QStringLiteral("INSERT INTO KKAPrufung (KKAID, Prufnummer) VALUES (5, 'K-1-2')"));
    run(QStringLiteral("INSERT INTO GIPrufung (GIID, Prufnummer) VALUES (6, 'G-1')"));
    run(QStringLiteral("INSERT INTO RohrPrufung (RohrID, Prufnummer) VALUES (7, 'R-1')"));
    const QString file = home.file(QStringLiteral("bild.jpg"));
    const QByteArray bytes = writeJpeg(file);

    // One table's pair of helpers: `key` is what the store looks up, `id` what the fetch looks up,
    // and `check` reads the column directly.
    struct Case {
        PictureStoreResult (*store)(const QString &, const QString &, const QString &);
        FetchedPicture (*fetch)(const QString &, const QString &, const QSize &);
        const char *column, *key, *id, *check;
    };
    // The IDs differ from the test numbers, so a helper that searched the wrong column would find
    // nothing. Firmendaten gets no insert above, as its row comes with the template.
    const Case cases[] = {
        {StorePictureKKAPrufung, FetchPictureKKAPrufung, "Bild4", "K-1-2", "5", "SELECT Bild4 FROM KKAPrufung"},
        {StorePictureGIPrufung, FetchPictureGIPrufung, "Bild1", "G-1", "6", "SELECT Bild1 FROM GIPrufung"},
        {StorePictureRohrPrufung, FetchPictureRohrPrufung, "Bild3", "R-1", "7", "SELECT Bild3 FROM RohrPrufung"},
        {StorePictureFirmendaten, FetchPictureFirmendaten, "Logo", "1", "1", "SELECT Logo FROM Firmendaten"},
    };
    for (const Case &c : cases) {
        // Adds the SELECT to a failure message, which otherwise would not tell which table failed.
        SCOPED_TRACE(c.check);
        EXPECT_EQ(c.store(QString::fromUtf8(c.column), file, QString::fromUtf8(c.key)).outcome,
                  PictureStoreOutcome::Stored);
        // The SELECT has no WHERE, which works because each of these tables holds a single row.
        EXPECT_EQ(pictureOf(QString::fromUtf8(c.check)), bytes);
        // The size is passed explicitly because default arguments do not carry over to calls
        // through a function pointer.
        EXPECT_EQ(c.fetch(QString::fromUtf8(c.column), QString::fromUtf8(c.id), QSize()).outcome,
                  FetchedPicture::Picture);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SqlHelperTest, UnreadableFileLeavesTheDatabaseAloneAndGoesBackToTheCaller)
{
    run(QStringLiteral("INSERT INTO RohrPrufung (Prufnummer) VALUES ('R-1')"));
    const PictureStoreResult result =
        StorePictureRohrPrufung(QStringLiteral("Bild1"), home.file(QStringLiteral("fehlt.jpg")), QStringLiteral("R-1"));
    // Here the caller gets the error text and no box appears, unlike a database failure, which the
    // helper shows itself.
    EXPECT_EQ(result.outcome, PictureStoreOutcome::FileUnreadable);
    EXPECT_FALSE(result.errorText.isEmpty());
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT Bild1 FROM RohrPrufung")).isNull());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(SqlHelperTest, PictureThatCannotBeStoredIsReportedAndRolledBack)
{
    run(QStringLiteral("INSERT INTO KKAPrufung (Prufnummer) VALUES ('K-1')"));
    // The trigger fires only for Bild1, so the later store into Bild2 can succeed. RAISE(ABORT)
    // undoes the statement but leaves a surrounding transaction open, so the helper has to roll
    // back itself.
    run(QStringLiteral("CREATE TRIGGER kein_bild BEFORE UPDATE OF Bild1 ON KKAPrufung BEGIN SELECT RAISE(ABORT, "
                       "'Speicher voll'); END"));
    const QString file = home.file(QStringLiteral("foto.jpg"));
    writeJpeg(file);

    const PictureStoreResult result = StorePictureKKAPrufung(QStringLiteral("Bild1"), file, QStringLiteral("K-1"));
    EXPECT_EQ(result.outcome, PictureStoreOutcome::NotStored);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith(
        QStringLiteral("Das Bild konnte nicht in der Datenbank gespeichert werden.")));
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("Speicher voll")));
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT Bild1 FROM KKAPrufung")).isNull());
    // No transaction is left open: the next photo is stored.
    EXPECT_EQ(StorePictureKKAPrufung(QStringLiteral("Bild2"), file, QStringLiteral("K-1")).outcome,
              PictureStoreOutcome::Stored);
    EXPECT_FALSE(scalar(db, QStringLiteral("SELECT Bild2 FROM KKAPrufung")).isNull());
}

TEST_F(SqlHelperTest, OnlyPictureColumnsCanBeWritten)
{
    run(QStringLiteral("INSERT INTO GIPrufung (Prufnummer) VALUES ('G-1')"));
    const QString file = home.file(QStringLiteral("foto.jpg"));
    writeJpeg(file);
    // Between double quotes, the second name would turn the update into one that clears Bild1 and
    // writes the picture into Prufnummer. The others are a real column that holds no picture, a
    // column of another table and a name in lower case.
    for (const char *column : {"Prufnummer", "Bild1\" = NULL, \"Prufnummer", "Logo", "bild5"}) {
        EXPECT_EQ(StorePictureGIPrufung(QString::fromUtf8(column), file, QStringLiteral("G-1")).outcome,
                  PictureStoreOutcome::NotStored)
            << column;
    }
    // One box for each of the four refused names.
    EXPECT_EQ(messages.shown().size(), 4);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Prufnummer FROM GIPrufung")).toString(), QStringLiteral("G-1"));
}

TEST_F(SqlHelperTest, NonJpegIsStoredUnchangedAndItsFetchShowsTheErrorAndKeepsTheImage)
{
    run(QStringLiteral("INSERT INTO WasserPrufung (WasserID, Prufnummer) VALUES (4, 'W-4')"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = home.file(QStringLiteral("bild.png"));
    ASSERT_TRUE(image.save(file, "PNG"));
    QFile png(file);
    png.open(QIODevice::ReadOnly);
    const QByteArray bytes = png.readAll();

    EXPECT_EQ(StorePictureWasserPrufung(QStringLiteral("Bild1"), file, QStringLiteral("W-4")).outcome,
              PictureStoreOutcome::Stored);
    // Storing does not check the format; only the fetch below objects to the PNG.
    EXPECT_EQ(pictureOf(QStringLiteral("SELECT Bild1 FROM WasserPrufung")), bytes);

    const FetchedPicture fetched = FetchPictureWasserPrufung(QStringLiteral("Bild1"), QStringLiteral("4"));
    EXPECT_EQ(fetched.outcome, FetchedPicture::Failed);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().type, MsgDlgType::Information);
    EXPECT_FALSE(messages.texts().first().isEmpty());
}

TEST_F(SqlHelperTest, MissingOrEmptyPictureIsNoPictureWithoutAnError)
{
    // Sets up two kinds of absence, Bild1 left NULL and Bild2 empty; the ID 99 below adds a third,
    // no row at all.
    run(QStringLiteral("INSERT INTO RohrPrufung (RohrID, Prufnummer, Bild2) VALUES (1, 'R-1', '')"));
    EXPECT_EQ(FetchPictureRohrPrufung(QStringLiteral("Bild1"), QStringLiteral("1")).outcome, FetchedPicture::NoPicture);
    EXPECT_EQ(FetchPictureRohrPrufung(QStringLiteral("Bild2"), QStringLiteral("1")).outcome, FetchedPicture::NoPicture);
    EXPECT_EQ(FetchPictureRohrPrufung(QStringLiteral("Bild1"), QStringLiteral("99")).outcome,
              FetchedPicture::NoPicture);
    // The template's company row has no logo yet.
    EXPECT_EQ(FetchPictureFirmendaten(QStringLiteral("Logo"), QStringLiteral("1")).outcome, FetchedPicture::NoPicture);
    // Checked before the failing fetch, so the one message compared at the end can only come from
    // that fetch.
    EXPECT_TRUE(messages.texts().isEmpty());

    // A column that does not exist is an error, shown with its text.
    EXPECT_EQ(FetchPictureRohrPrufung(QStringLiteral("Bild9"), QStringLiteral("1")).outcome, FetchedPicture::Failed);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Feld 'Bild9' nicht gefunden")});
}
