#include "instruments/ProbeCatalogue.h"
#include "CatalogueFile.h"
#include "TempHome.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

TEST(CaesarCipher, RoundTripsEveryTextAndHidesIt)
{
    for (const QString &key : {ProbeCatalogue::DefaultKey, QStringLiteral("abcdefg"), QString()}) {
        SCOPED_TRACE(key.toStdString());
        for (const QString &plain : {QStringLiteral("123456"), QStringLiteral("Prüfgerätebau GmbH & Co."),
                                     QStringLiteral("\xff\x01 edge"), QStringLiteral("Σ beyond Latin-1"), QString()}) {
            const QString enciphered = CaesarCipher::encipher(plain, key);
            EXPECT_EQ(CaesarCipher::decipher(enciphered, key), plain);
            if (!plain.isEmpty()) {
                EXPECT_NE(enciphered, plain);
            }
        }
    }
    EXPECT_NE(CaesarCipher::encipher(QStringLiteral("KELLER"), QStringLiteral("abcdefg")),
              CaesarCipher::encipher(QStringLiteral("KELLER"), QStringLiteral("abcdefh")));
}

TEST(ProbeCatalogue, ACalibrationValidUntilTodayIsDueToday)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(0, 0, 1));
    const struct {
        const char *validUntil;
        bool expired;
    } cases[] = {
        {"17.12.2026", true}, {"18.12.2026", false}, {"01.01.2020", true}, {"", true}, {"bald", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.validUntil);
        EXPECT_EQ(ProbeCatalogue::calibrationExpired(QString::fromUtf8(c.validUntil), now), c.expired);
    }
}

namespace {
class ProbeCatalogueFile : public TempHomeTest {};
} // namespace

TEST_F(ProbeCatalogueFile, FindsDevicesBySerialNumberOrTypeAndKnowsNothingElse)
{
    const QString path = home.file(QStringLiteral("Sonden.db"));
    ASSERT_TRUE(
        writeProbeCatalogue(path, {{QStringLiteral("KELLER"), QStringLiteral("PAA-36"), QStringLiteral("01.03.2027"),
                                    QStringLiteral("01.03.2026"), QStringLiteral("4711")},
                                   {QStringLiteral("Greisinger"), QStringLiteral("KTV01"), QStringLiteral("02.03.2027"),
                                    QStringLiteral("02.03.2026"), QStringLiteral("9'9")}}));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogue"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
    }
    const ProbeCatalogue catalogue(QStringLiteral("catalogue"), ProbeCatalogue::DefaultKey);
    const std::optional<CatalogueEntry> probe = catalogue.findBySerialNumber(QStringLiteral("4711"));
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->maker, QStringLiteral("KELLER"));
    EXPECT_EQ(probe->validUntil, QStringLiteral("01.03.2027"));
    EXPECT_EQ(probe->calibratedOn, QStringLiteral("01.03.2026"));
    const std::optional<CatalogueEntry> air = catalogue.findByType(QStringLiteral("KTV01"));
    ASSERT_TRUE(air);
    EXPECT_EQ(air->serialNumber, QStringLiteral("9'9"));
    EXPECT_FALSE(catalogue.findBySerialNumber(QStringLiteral("4712")));
    EXPECT_FALSE(catalogue.findBySerialNumber(QStringLiteral("' OR '1'='1")));
    // Read with another key, the catalogue lists nothing.
    EXPECT_FALSE(ProbeCatalogue(QStringLiteral("catalogue"), QStringLiteral("other")).findBySerialNumber("4711"));
    EXPECT_THROW(ProbeCatalogue(QStringLiteral("missing"), ProbeCatalogue::DefaultKey).findByType("KTV01"),
                 CatalogueError);
}
