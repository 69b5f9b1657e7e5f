// The captions of the object and end pages of the test windows, panel by panel in the order they
// stand (the panel's title first), the caption of the allowed loss on the measuring page, and
// captions and buttons shown whole at notebook size.
#include "AppWindowsFixture.h"

#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

QStringList captionsOf(QWidget *window, const QString &panel)
{
    QStringList texts;
    auto *frame = window->findChild<QFrame *>(panel);
    if (!frame)
        return {QStringLiteral("<missing %1>").arg(panel)};
    for (const QLabel *label : frame->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!label->text().isEmpty()) // a verdict label before the run
            texts << label->text();
    }
    return texts;
}

QString onPage(const char *name, int page)
{
    return page == 1 ? QString::fromUtf8(name) : QString::fromUtf8(name) + QString::number(page);
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result << QString::fromUtf8(text);
    return result;
}

using WindowCaptions = AppWindowsTest;

} // namespace

TEST_F(WindowCaptions, WaterObjectPages)
{
    const QStringList shaft =
        list({"SCHACHT", "Form:", "Durchmesser (mm):", "Breite (mm):", "Schachthöhe (mm):", "Einstauhöhe (mm):"});
    const QStringList cone =
        list({"KONUSAUFBAU", "Mit Konus:", "Durchm. oben (mm):", "Durchm. unten (mm):", "Höhe (mm):"});
    const QStringList rings = list({"AUSGLEICHSRINGE", "Mit Ausgleichringen:", "Durchmesser (mm):", "Höhe (mm):"});
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        QStringList data = list({"PRÜFDATEN", "zul. Wasserverl. (l / l/m²):", "Prüfoberfläche (m²):"});
        data << QString::fromUtf8(page == 4 ? "benetzt.Gesamtfläche (m²):" : "benetzte Gesamtfläche (m²):")
             << list({"benetzte Grundfläche Schacht (m²):", "benetzte Mantelfläche Schacht (m²):",
                      "benetzte Mantelfläche Konus (m²):", "benetzte Mantelfläche Ausgleichringe (m²):"});
        if (page == 1)
            data << QStringLiteral("benetzte Gesamtfläche Rohre (m²):");
        EXPECT_EQ(captionsOf(WasserPrufungHauptForm, onPage("PanelSchacht", page)), shaft);
        EXPECT_EQ(captionsOf(WasserPrufungHauptForm, onPage("PanelKonus", page)), cone);
        EXPECT_EQ(captionsOf(WasserPrufungHauptForm, onPage("PanelAusgleichringe", page)), rings);
        EXPECT_EQ(captionsOf(WasserPrufungHauptForm, onPage("PanelPrüfdaten", page)), data);
    }
    EXPECT_EQ(captionsOf(WasserPrufungHauptForm, QStringLiteral("PanelRohre")),
              list({"LEITUNGEN / ROHRE", "Nennweite (mm)", "Länge (m)", "Fallstränge", "Typ 1 ", "Typ 2 ", "Typ 3 "}));
    EXPECT_EQ(
        captionsOf(WasserPrufungHauptForm, QStringLiteral("PanelFreispiegelbehälter")),
        list({"FREISPIEGELBEHÄLTER", "Messung mit Freispiegelbehälter:", "Durchmesser Freispiegelbehälter (mm):"}));
}

TEST_F(WindowCaptions, SmallPlantChamberPages)
{
    for (int chamber = 1; chamber <= 4; ++chamber) {
        SCOPED_TRACE(chamber);
        EXPECT_EQ(captionsOf(KleinklaeranlagenForm, onPage("PanelBehälter", chamber)),
                  list({"BEHÄLTER", "Material:", "Form:", "Durchmesser (mm):", "Breite (mm):", "Schachthöhe (mm):",
                        "Einstauhöhe (mm):"}));
        // Left and right column row by row.
        QStringList data{chamber == 1 ? QStringLiteral("PRÜFDATEN")
                                      : QStringLiteral("Prüfdaten Schacht %1").arg(chamber)};
        data << list({"zul. Wasserverl. Behälter (l / l/m²):", "benetzte Grundfl. Behälter (m²):",
                      "zul. Wasserverl. Zuleitung (l / l/m²):", "benetzte Mantelfl. Behälter (m²):",
                      "zul. Wasserverl. Gesamt (l / l/m²):", "benetzte Mantelfläche Konus (m²):",
                      "Prüfoberfläche (m²):", "benetzte Gesamtfläche (m²):"});
        EXPECT_EQ(captionsOf(KleinklaeranlagenForm, onPage("PanelPrüfdaten", chamber)), data);
    }
}

TEST_F(WindowCaptions, TheMeasuringPageCaptionsTheAllowedLossInLitres)
{
    for (QWidget *window :
         {static_cast<QWidget *>(WasserPrufungHauptForm), static_cast<QWidget *>(KleinklaeranlagenForm)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QWidget *panel = window->findChild<QLabel *>(QStringLiteral("PanelDruckabfallSOLL"));
        ASSERT_TRUE(panel);
        QStringList captions;
        for (const QLabel *label : panel->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            captions << label->text();
        EXPECT_TRUE(captions.contains(QStringLiteral("zul. Wasserverlust (l):"))) << captions.join(u'|').toStdString();
    }
}

// At the notebook size of 1366 x 768 every caption of the object pages shows its whole text; with
// PELODP_SCREENSHOTS set, the pages are also saved there as pictures.
TEST_F(WindowCaptions, NoCaptionIsCutOffAtNotebookSize)
{
    const QString folder = qEnvironmentVariable("PELODP_SCREENSHOTS");
    const char *const pages[] = {"SheetStammdaten",    "SheetObjekt",        "SheetObjekt2Sonden",
                                 "SheetObjekt3Sonden", "SheetObjekt4Sonden", "SheetMessung"};
    for (TTestWindowBase *window :
         {static_cast<TTestWindowBase *>(WasserPrufungHauptForm), static_cast<TTestWindowBase *>(KleinklaeranlagenForm),
          static_cast<TTestWindowBase *>(GeneralinspektionForm)}) {
        window->setWindowState(Qt::WindowNoState);
        window->show();
        window->resize(1366, 768);
        for (const char *page : pages) {
            SCOPED_TRACE(testing::Message() << window->objectName().toStdString() << " " << page);
            window->showPage(QString::fromUtf8(page));
            QTest::qWait(20);
            for (const QLabel *label : window->page(QString::fromUtf8(page))->findChildren<QLabel *>()) {
                if (label->isVisibleTo(window) && !label->wordWrap() && !label->text().isEmpty())
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
            if (folder.isEmpty())
                continue;
            // The top of the page and, scrolled down, its bottom.
            QScrollBar *bar = window->page(QString::fromUtf8(page))->findChild<QScrollArea *>()->verticalScrollBar();
            for (const int position : {bar->minimum(), bar->maximum()}) {
                bar->setValue(position);
                window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                        .arg(folder, window->objectName(), QString::fromUtf8(page))
                                        .arg(position));
            }
        }
        window->hide();
    }
}

TEST_F(WindowCaptions, SeparatorObjectPages)
{
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const QString n = QString::number(page);
        QStringList plant{page == 1 ? QStringLiteral("ANLAGENDATEN") : QStringLiteral("Objekt ") + n};
        plant << list({"Objektart:", "Komponenten:", "Hersteller:", "Werkstoffe:", "Prüfzeichen:", "Baujahr:",
                       "Einbaustelle:", "Sonstiges:", "Vorfüllzeit:", "Mit Nachfüllen:", "Visuelle Begutachtung:"});
        QStringList data{page == 1 ? QStringLiteral("PRÜFDATEN") : QStringLiteral("Prüfdaten Sonde ") + n};
        data << list({"zul. Wasserverlust (ml/h):", "zul. Wasserverlust (ml):", "Prüfoberfläche (m²):",
                      "Benetzte Fläche (m²):", "Prüfzeit (Std):"});
        const char *const regularTitles[] = {"REGELFALL-WERTE", "Regelfall Sonde 2 ", "Regelfall Sonde 3",
                                             "Regelfall Sonde 4"};
        QStringList regular{QString::fromUtf8(regularTitles[page - 1])};
        regular << list({"Form", "Durchmesse/Länge (mm)", "Breite (mm)", "Einstieg 1", "Einstieg 2", "Einstieg 3"});
        const QString plate = QString::fromUtf8(page == 1 ? "Deckenplatte" : "Übergangsplatte");
        QStringList special{page == 1 ? QStringLiteral("SONDERFALL / SCHACHTAUFBAU")
                                      : QStringLiteral("Sonderfall Sonde ") + n};
        special << list({"Behälterdurchmesser (mm): ", "Behälterhöhe (mm): "})
                << plate + QStringLiteral(" Durchm (mm): ") << plate + QStringLiteral(" Höhe (mm): ")
                << list(
                       {"Schachtringhöhe (mm): ", "Konusdurchm. oben (mm): ", "Konushöhe (mm): ", "Deckelhöhe (mm): "});
        if (page == 1)
            special << list({"Höhe Zulauf Sohle (mm):", "Durchmesser Zulauf (mm):"});
        EXPECT_EQ(captionsOf(GeneralinspektionForm, onPage("PanelAnlagendaten", page)), plant);
        EXPECT_EQ(captionsOf(GeneralinspektionForm, onPage("PanelPrüfdaten", page)), data);
        EXPECT_EQ(captionsOf(GeneralinspektionForm, onPage("PanelRegelfall", page)), regular);
        EXPECT_EQ(captionsOf(GeneralinspektionForm, onPage("PanelSonderfall", page)), special);
    }
}

// The end page of one probe and each probe's block on the page of several.
TEST_F(WindowCaptions, SeparatorEndPages)
{
    const QStringList results =
        list({"Prüfergebnis:", "Wasserverlust (ml):", "Startdruck (mbar):", "Enddruck (mbar):", "Prüfzeit (min):"});
    const QStringList remarks = list({"Abschließende Bemerkungen:", "Anwesende Personen:"});
    for (int probe = 0; probe <= 4; ++probe) {
        SCOPED_TRACE(probe);
        const QString suffix = probe == 0 ? QString() : QStringLiteral("Sonde%1").arg(probe);
        const QString title = probe == 0 ? QStringLiteral("PRÜFDATEN NACH MESSUNG")
                                         : QStringLiteral("Prüfdaten nach Messung Sonde %1").arg(probe);
        EXPECT_EQ(captionsOf(GeneralinspektionForm, QStringLiteral("PanelPrüfdatenNachMessung") + suffix),
                  QStringList{title} << results);
        EXPECT_EQ(captionsOf(GeneralinspektionForm, QStringLiteral("PanelSonstiges") + suffix),
                  QStringList{probe == 0 ? QStringLiteral("SONSTIGES") : QStringLiteral("Sonstiges")} << remarks);
    }
}

// The water and small-plant end page of several probes heads each probe's block as the
// separator's does.
TEST_F(WindowCaptions, TheBlocksOfSeveralProbesAreHeadedByTheirProbe)
{
    for (QWidget *window :
         {static_cast<QWidget *>(WasserPrufungHauptForm), static_cast<QWidget *>(KleinklaeranlagenForm)}) {
        for (int probe = 1; probe <= 4; ++probe) {
            SCOPED_TRACE(testing::Message() << window->objectName().toStdString() << " " << probe);
            EXPECT_EQ(captionsOf(window, QStringLiteral("PanelZeitenDrückeSonde%1").arg(probe)).value(0),
                      QStringLiteral("Prüfdaten nach Messung Sonde %1").arg(probe));
        }
    }
}

// On tablets the water window's cone caption moves right to end where its list begins; elsewhere
// it stays at the panel's margin. Its whole text shows in both.
TEST_F(WindowCaptions, TheConeCaptionEndsWhereItsListBeginsOnTablets)
{
    for (const bool tablet : {false, true}) {
        WasserPrufungHauptForm->applyLayout(1257, 1257, tablet);
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(testing::Message() << (tablet ? "tablet " : "notebook ") << page);
            const auto *caption = WasserPrufungHauptForm->findChild<QLabel *>(onPage("LabelMitKonus", page));
            const auto *cone = WasserPrufungHauptForm->findChild<QComboBox *>(onPage("ComboKonus", page));
            ASSERT_TRUE(caption && cone);
            EXPECT_GE(caption->width(), caption->sizeHint().width());
            if (tablet)
                EXPECT_NEAR(caption->x() + caption->sizeHint().width(), cone->x(), 1);
            else
                EXPECT_EQ(caption->x(), 25);
        }
    }
}

// On both notebook screens, 1280 x 800 and 1366 x 768 less a title bar and a task bar, the main
// buttons of the measuring and end pages of every test window are in sight without scrolling.
TEST_F(WindowCaptions, TheRunButtonsAreInSightOnNotebookScreens)
{
    const struct {
        const char *page;
        const char *buttons[2];
    } pages[] = {{"SheetMessung", {"ButtonMessungGO", "ButtonMessungAbbrechen"}},
                 {"SheetMessung2", {"ButtonMessungGO2", "ButtonMessungAbbrechen2"}},
                 {"SheetEndeDerPrüfung", {"ButtonProtokollErzeugen", "ButtonPrüfungFertig"}},
                 {"SheetEndeDerPrüfungMehrSonden", {"ButtonProtokollErzeugenMehrSonden", "ButtonFertigMehrSonden"}}};
    const QString folder = qEnvironmentVariable("PELODP_SCREENSHOTS");
    for (TTestWindowBase *window :
         {static_cast<TTestWindowBase *>(WasserPrufungHauptForm), static_cast<TTestWindowBase *>(KleinklaeranlagenForm),
          static_cast<TTestWindowBase *>(GeneralinspektionForm)}) {
        window->setWindowState(Qt::WindowNoState);
        window->show();
        for (const QSize screen : {QSize(1280, 800), QSize(1366, 768)}) {
            const QSize given(screen.width(), screen.height() - 70);
            window->resize(given);
            for (const auto &p : pages) {
                SCOPED_TRACE(testing::Message()
                             << window->objectName().toStdString() << " " << screen.width() << " " << p.page);
                window->showPage(QString::fromUtf8(p.page));
                QTest::qWait(20);
                EXPECT_EQ(window->size(), given) << "the window takes the notebook's height";
                for (const char *name : p.buttons) {
                    const auto *button = window->findChild<QPushButton *>(QString::fromUtf8(name));
                    ASSERT_TRUE(button) << name;
                    EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << name;
                }
                if (!folder.isEmpty())
                    window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                            .arg(folder, window->objectName(), QString::fromUtf8(p.page))
                                            .arg(screen.width()));
            }
        }
        window->hide();
    }
}
