#include "airtest/MuffenListe.h"

#include "common/DebugLog.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "testrun/MuffenSerie.h"
#include "testrun/RecordSaveSteps.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

void prepareJointList(QTableWidget *grid)
{
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Muffe Nr"), QStringLiteral("Meterzahl"), QStringLiteral("Druckverlust (mbar)")});
    grid->setColumnWidth(0, 80);
    grid->setColumnWidth(2, 180);
    // Every header whole: each column at least as wide as its header, the list as wide as its
    // columns beside a scroll bar.
    const QHeaderView *header = grid->horizontalHeader();
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setColumnWidth(column, std::max(grid->columnWidth(column), header->sectionSizeHint(column)));
        width += grid->columnWidth(column);
    }
    grid->setMinimumWidth(width);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setRowCount(1);
}

void fillJointList(QTableWidget *grid, const QString &key)
{
    QString error;
    const auto rows = MuffenSerie::listJoints(Databases.SQLConnection1.database(), key, &error);
    if (!rows) {
        DebugLog::add(QStringLiteral("Muffenliste nicht gelesen.........: ") + error);
        MessageDlg(RecordSaveSteps::RecordWriteFailed, MsgDlgType::Error, mbOK);
        return;
    }
    grid->clearContents();
    // Without joints the list keeps one empty row under its header.
    grid->setRowCount(rows->isEmpty() ? 1 : int(rows->size()));
    for (int row = 0; row < rows->size(); ++row) {
        const MuffenSerie::MuffeZeile &joint = rows->at(row);
        grid->setItem(row, 0, new QTableWidgetItem(joint.nummer));
        grid->setItem(row, 1, new QTableWidgetItem(joint.meter));
        grid->setItem(row, 2, new QTableWidgetItem(joint.druckverlust));
    }
}

void applyWindowTexts(QWidget *window, const RunView &view)
{
    const QString prefix = window->objectName() + QLatin1Char('.');
    for (auto it = view.cbegin(); it != view.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        QWidget *widget = window->findChild<QWidget *>(it.key().mid(prefix.size()));
        if (!widget)
            continue;
        if (it.value().text) {
            if (auto *edit = qobject_cast<QLineEdit *>(widget))
                edit->setText(*it.value().text);
            else if (auto *label = qobject_cast<QLabel *>(widget))
                label->setText(*it.value().text);
        }
        if (it.value().colour) {
            const bool red = *it.value().colour == RunColour::Red;
            widget->setStyleSheet(red ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #008000;"));
        }
    }
}
