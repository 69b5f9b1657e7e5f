#include "ArchiveView.h"
#include "ScriptedMessages.h"

#include "app/HauptSeite.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "platform/dialogs/ModalOpener.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

void inArchive(int kind, const std::function<void()> &inside, const std::function<int(QDialog *)> &otherWindow)
{
    bool opened = false;
    setModalHook([&](QDialog *dialog) {
        if (dialog != ProtokolleAnsehenForm)
            return otherWindow ? otherWindow(dialog) : 0;
        opened = true;
        dialog->show();
        ProtokolleAnsehenForm->ComboPrüfungAnzeigen->setCurrentIndex(kind);
        inside();
        ProtokolleAnsehenForm->Button3->click();
        return 0;
    });
    // The rigs run no start-up, which enables the button.
    HauptForm->Button4->setEnabled(true);
    HauptForm->Button4->click();
    setModalHook({});
    EXPECT_TRUE(opened) << "the archive did not open";
}

QList<QStringList> archiveRows(int kind)
{
    QList<QStringList> rows;
    inArchive(kind, [&rows] {
        const ArchiveGridModel *model = ProtokolleAnsehenForm->GridModel;
        for (int row = 0; model->hasRecords() && row < model->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < 5; ++column)
                texts.append(model->cell(row, column));
            rows.append(texts);
        }
    });
    return rows;
}

void chooseArchiveRow(int row)
{
    QTableView *grid = ProtokolleAnsehenForm->StringGrid1;
    const QModelIndex cell = ProtokolleAnsehenForm->GridModel->index(row, 2);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

QStringList storedRow(const QString &table, const QString &keyColumn, const QString &key)
{
    const QString connection = QStringLiteral("inspect");
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(AppSettings.DataFolder + QStringLiteral("PeloDP.db"));
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        // The names are the program's own.
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn));
        query.addBindValue(key);
        if (query.exec() && query.next())
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.record().fieldName(i) + QLatin1Char('=') + query.value(i).toString());
        query.finish();
        query.exec(QStringLiteral("SELECT Name FROM Kunde ORDER BY KundeID"));
        while (query.next())
            values.append(QStringLiteral("Kunde=") + query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(connection);
    return values;
}

QStringList issueAgainAndCorrect(const StoredCorrection &c, const QString &original,
                                 const std::function<void(const QString &pdf)> &checkProtocol,
                                 const std::function<void()> &inWindow)
{
    const qsizetype opened = c.opened->size();
    c.messages->clear();
    int reopened = 0;
    QStringList changed;
    const auto reopenedWindow = [&](QDialog *dialog) {
        if (dialog != c.window)
            return 0;
        ++reopened;
        dialog->show();
        inWindow();
        // Through the pages to the end page, and FERTIG with "Ja".
        for (const char *button : {"ButtonWeiterZurSeite2", "ButtonWeiterZurSchacht2OderMessung", "ButtonMessungGO"})
            dialog->findChild<QPushButton *>(QString::fromUtf8(button))->click();
        c.messages->answer(mrYes);
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonPrüfungFertig"))->click();
        EXPECT_EQ(c.messages->texts(), QStringList{QStringLiteral("Geänderte Daten speichern?")});
        EXPECT_FALSE(dialog->isVisible());
        return 0;
    };
    inArchive(
        c.kind,
        [&] {
            chooseArchiveRow(0);
            ASSERT_EQ(ProtokolleAnsehenForm->GridModel->cell(0, 1), c.number);
            const QString key = SelectedProtocolId;
            const QStringList before = storedRow(c.table, c.keyColumn, key);

            ProtokolleAnsehenForm->ButtonProtokollErstellen->click();
            EXPECT_TRUE(c.messages->shown().isEmpty()) << c.messages->texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(reopened, 0) << "the window stays hidden";
            ASSERT_EQ(c.opened->size(), opened + 1);
            EXPECT_EQ(c.opened->last(), original);
            checkProtocol(original);
            EXPECT_EQ(storedRow(c.table, c.keyColumn, key), before);

            ProtokolleAnsehenForm->ButtonBerichtAnzeigen->click();
            EXPECT_EQ(reopened, 1);
            for (const QString &column : storedRow(c.table, c.keyColumn, key))
                if (!before.contains(column))
                    changed.append(column);
        },
        reopenedWindow);
    return changed;
}
