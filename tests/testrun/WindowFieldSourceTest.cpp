#include "RecordTestFixture.h"

#include "common/SharedState.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "testrun/DialogSaveProgress.h"
#include "testrun/WindowFieldSource.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>

namespace {

// A small-plant window with every control the save reads: combo boxes for "Combo…", date
// pickers for the two dates, line edits for the rest; "Form.Control" names live in dialogs.
class WindowSave : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        for (const QString &name : recordFieldNames(RecordKind::SmallPlant)) {
            QWidget *parent = &window;
            QString control = name;
            if (name.contains(QLatin1Char('.'))) {
                const QString instance = name.section(QLatin1Char('.'), 0, 0);
                if (!dialogs.contains(instance)) {
                    dialogs.insert(instance, new QDialog(&window));
                    source.addDialog(instance, dialogs.value(instance));
                }
                parent = dialogs.value(instance);
                control = name.section(QLatin1Char('.'), 1);
            }
            if (control.startsWith(QLatin1String("Combo"))) {
                namedCombo(parent, control, {control + QStringLiteral(" A"), control + QStringLiteral(" B")}, 1);
            } else if (control == QStringLiteral("EditPrüfdatum") || control == QStringLiteral("EditAuftragsDatum")) {
                named<QDateEdit>(parent, control)->setDate(QDate(2026, 12, 17));
            } else {
                named<QLineEdit>(parent, control)->setText(control);
            }
        }
        window.findChild<QLineEdit *>(QStringLiteral("EditPrüfnummer"))->setText(QStringLiteral("DP-17"));
    }

    QWidget window;
    QMap<QString, QDialog *> dialogs;
    WindowFieldSource source{&window};
};

} // namespace

TEST_F(WindowSave, AWindowsControlsAreSavedThroughItsFieldSource)
{
    TJvProgressDialog dialog;
    DialogSaveProgress progress(&dialog);

    ASSERT_EQ(TestRecordWriter::saveNewTest(RecordKind::SmallPlant, source, progress, db).outcome, SaveOutcome::Stored)
        << messages.texts().join(QLatin1Char('\n')).toStdString();
    const QVariantMap row = rowsOf(QStringLiteral("KKAPrufung")).value(0);
    EXPECT_EQ(row.value(QStringLiteral("Prufnummer")).toString(), QStringLiteral("DP-17"));
    EXPECT_EQ(row.value(QStringLiteral("PrufDatum")).toString(), QStringLiteral("17.12.2026"));
    EXPECT_EQ(row.value(QStringLiteral("MaterialSchacht")).toString(), QStringLiteral("1"));
    EXPECT_EQ(row.value(QStringLiteral("ZuleitungMaterial")).toString(), QStringLiteral("ComboMaterialZuleitung B"));
    EXPECT_EQ(row.value(QStringLiteral("Prufer")).toString(), QStringLiteral("ComboPrüfer B"));
    EXPECT_EQ(row.value(QStringLiteral("WasserZugabeTatsächlich")).toString(), QStringLiteral("EditWasserzugabe"));
    EXPECT_EQ(row.value(QStringLiteral("SondeTYP")).toString(), QStringLiteral("EditTyp1"));
    EXPECT_EQ(dialog.caption(), QStringLiteral("Daten werden gespeichert"));
    EXPECT_EQ(dialog.position(), 100);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WindowSave, AControlOfAnUnknownDialogOrNameIsMissing)
{
    EXPECT_TRUE(source.has(QStringLiteral("WasserzugabeFORM.EditWasserzugabe")));
    EXPECT_FALSE(source.has(QStringLiteral("WasserzugabeFORM.EditGibtEsNicht")));
    EXPECT_FALSE(source.has(QStringLiteral("FremdesFORM.EditWasserzugabe")));
    EXPECT_FALSE(source.has(QStringLiteral("EditGibtEsNicht")));
}
