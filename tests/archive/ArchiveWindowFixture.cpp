/*
 * Puts the archive window on two connected databases, fills the main one by direct SQL and reads
 * or clicks the window's grid. insert() goes past the window, so a record appears only after the
 * next list load, such as the one show() brings. The helpers reach the window through `form`,
 * which lives from SetUp to TearDown.
 */
#include "ArchiveWindowFixture.h"

#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/ProtokolleAnsehenForm.h"
#include "data/Databases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

void ArchiveWindowTest::SetUp()
{
    DataTest::SetUp();
    connectMainFromTemplate();
    ASSERT_TRUE(Databases.SQLConnectionMessungen.connect());
    ProtokolleAnsehenForm = form = new TProtokolleAnsehenForm;
    form->locationSensor = [this] { return &sensor; };
}

void ArchiveWindowTest::TearDown()
{
    delete form;
    ProtokolleAnsehenForm = nullptr;
    DataTest::TearDown();
}

QString ArchiveWindowTest::insert(int kind, const QString &number, const QString &site, const QString &fifth)
{
    const ArchiveKinds::KindInfo &k = ArchiveKinds::info(kind);
    QSqlQuery query(Databases.SQLConnection1.database());
    query.prepare(
        QStringLiteral("INSERT INTO %1 (Prufnummer, PrufDatum, AuftragsortBezeichnung, %2) VALUES (?, ?, ?, ?)")
            .arg(k.table, k.fifthColumn));
    query.addBindValue(number);
    query.addBindValue(QStringLiteral("03.05.2024"));
    // A null site is stored as SQL NULL; an empty, non-null string stays a text.
    query.addBindValue(site.isNull() ? QVariant() : QVariant(site));
    query.addBindValue(fifth);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    return query.lastInsertId().toString();
}

void ArchiveWindowTest::show()
{
    form->show();
    QCoreApplication::processEvents();
}

QStringList ArchiveWindowTest::row(int r) const
{
    QStringList texts;
    for (int column = 0; column < 5; ++column)
        texts.append(form->GridModel->index(r, column).data().toString());
    return texts;
}

int ArchiveWindowTest::rows() const
{
    return form->GridModel->rowCount();
}

void ArchiveWindowTest::clickCell(int r, int column)
{
    QTableView *grid = form->StringGrid1;
    // visualRect() counts in viewport coordinates, so the cell must be scrolled into view or the
    // click would miss it.
    grid->scrollTo(form->GridModel->index(r, column));
    const QRect cell = grid->visualRect(form->GridModel->index(r, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
