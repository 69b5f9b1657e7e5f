#include "airtest/LuftFensterRegeln.h"
#include "common/AirRun.h"
#include "common/FormState.h"

#include <gtest/gtest.h>

namespace {

FormState vollstaendig()
{
    FormState luft;
    luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("07:00"));
    luft.setText(QStringLiteral("EditNennweite"), QStringLiteral("300"));
    luft.setText(QStringLiteral("EditLänge"), QStringLiteral("25,5"));
    luft.setText(QStringLiteral("ComboMaterial"), QStringLiteral("PP"));
    luft.setItems(QStringLiteral("ComboKanalart"), {QStringLiteral("Regenwasser")});
    luft.setItemIndex(QStringLiteral("ComboKanalart"), 0);
    luft.setText(QStringLiteral("EditPrüfdruckSOLL"), QStringLiteral("10"));
    luft.setText(QStringLiteral("EditToleranzZulässig"), QStringLiteral("2,5"));
    luft.setText(QStringLiteral("LabelToleranzZulässig"), QStringLiteral("zulässiger Druckabfall (mbar):"));
    return luft;
}

} // namespace

TEST(LuftObjektseite, MissingEntriesAreNamedInOrderAndAStoredTestOnlyNeedsItsTime)
{
    MuffenpruefungActive = false;
    const struct {
        const char *leer;
        const char *meldung;
    } faelle[] = {
        {"EditPrüfzeitSOLL", "Die Prüfzeit hat keinen zugewiesenen Wert.\r\nZum Messen wird hier ein Wert benötigt."},
        {"EditNennweite", "Bitte geben Sie die Nennweite an!"},
        {"EditLänge", "Bitte geben Sie die Länge der Leitung an!"},
        {"ComboMaterial", "Bitte geben Sie das Material an!"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.leer);
        FormState luft = vollstaendig();
        luft.setText(QString::fromUtf8(fall.leer), QString());
        luft.setItemIndex(QStringLiteral("ComboKanalart"), -1); // a later gap is not reported first
        bool nurAnsehen = true;
        EXPECT_EQ(LuftFensterRegeln::eingabenFehlen(luft, false, &nurAnsehen), QString::fromUtf8(fall.meldung));
        EXPECT_FALSE(nurAnsehen);
    }
    FormState luft = vollstaendig();
    luft.setItemIndex(QStringLiteral("ComboKanalart"), -1);
    bool nurAnsehenEgal = false;
    EXPECT_EQ(LuftFensterRegeln::eingabenFehlen(luft, false, &nurAnsehenEgal),
              QStringLiteral("Bitte geben Sie die Kanalart an!"));

    bool nurAnsehen = false;
    EXPECT_EQ(LuftFensterRegeln::eingabenFehlen(luft, true, &nurAnsehen), std::nullopt);
    EXPECT_TRUE(nurAnsehen);

    // Without a packer a joint series cannot be measured; a plain standard never gets that text.
    luft = vollstaendig();
    luft.setText(QStringLiteral("EditPrüfzeitSOLL"), QStringLiteral("kein Packer hinterlegt"));
    MuffenpruefungActive = true;
    EXPECT_TRUE(LuftFensterRegeln::eingabenFehlen(luft, false, &nurAnsehen)
                    ->startsWith(QStringLiteral("Für die angegebene Dimension ist kein Muffenpacker")));
    MuffenpruefungActive = false;
}

TEST(LuftObjektseite, PressureToleranceAndTimeMustBeUsableNumbers)
{
    const struct {
        const char *feld;
        const char *wert;
        const char *meldungBeginn; // empty: accepted
    } faelle[] = {
        {"EditPrüfdruckSOLL", "", "Der Prüfdruck fehlt oder ist keine Zahl."},
        {"EditPrüfdruckSOLL", "abc", "Der Prüfdruck fehlt oder ist keine Zahl."},
        {"EditPrüfdruckSOLL", "-200", ""},
        {"EditToleranzZulässig", "", "Der Wert \"zulässiger Druckabfall (mbar)\" fehlt oder ist keine Zahl."},
        {"EditToleranzZulässig", "1,5", ""},
        {"EditPrüfzeitSOLL", "00:00", "Die Prüfzeit beträgt 00:00."},
        {"EditPrüfzeitSOLL", "kein Packer hinterlegt", "Die Prüfzeit \"kein Packer hinterlegt\" ist keine Zeit"},
        {"EditPrüfzeitSOLL", "00:30", ""},
        {"EditPrüfzeitSOLL", "64:00", ""},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.feld << " = " << fall.wert);
        FormState luft = vollstaendig();
        luft.setText(QString::fromUtf8(fall.feld), QString::fromUtf8(fall.wert));
        const std::optional<QString> meldung = LuftFensterRegeln::sollwerteUnbrauchbar(luft);
        if (!*fall.meldungBeginn) {
            EXPECT_EQ(meldung, std::nullopt);
            continue;
        }
        ASSERT_TRUE(meldung.has_value());
        EXPECT_TRUE(meldung->startsWith(QString::fromUtf8(fall.meldungBeginn))) << meldung->toStdString();
    }
}
