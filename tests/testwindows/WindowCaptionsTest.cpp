// The captions of the object pages of the water and small-plant windows, panel by panel in the
// order they stand (the panel's title first), the caption of the allowed loss on the measuring
// page, and captions shown whole at notebook size.
#include "AppWindowsFixture.h"

#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QFrame>
#include <QLabel>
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
    for (const QLabel *label : frame->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        texts << label->text();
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
