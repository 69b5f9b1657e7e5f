/*
 * Lets tests work in the archive window by opening it from the main form's button and acting
 * inside a modal hook. The hook shows the window, selects the kind of test, runs the caller's
 * function and closes it again, so the window's contents are to be read or clicked within that
 * function.
 */
#include "ArchiveView.h"

#include "app/HauptSeite.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "platform/dialogs/ModalOpener.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

// A dialog other than the archive goes to otherWindow, or gets the result 0 when none is given.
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
    // The hook refers to locals of this call and must not outlive it.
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
    // A row outside the visible part has no usable rectangle to click, so scrolling comes first.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}
