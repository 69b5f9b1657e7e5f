#include "archive/ArchiveList.h"

#include "archive/ArchiveKinds.h"
#include "common/TextForms.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ArchiveList {

namespace {

std::optional<QList<Row>> read(QSqlQuery &query, QString *error)
{
    if (!query.exec()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    QList<Row> rows;
    while (query.next()) {
        Row row;
        for (int column = 0; column < 5; ++column)
            row[column] = query.value(column).toString();
        rows.append(std::move(row));
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

} // namespace

std::optional<QList<Row>> load(const QSqlDatabase &db, int kind, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(ArchiveKinds::listStatement(kind))) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return read(query, error);
}

std::optional<QList<Row>> search(const QSqlDatabase &db, int kind, const QString &text, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(ArchiveKinds::searchStatement(kind))) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    query.addBindValue(ArchiveKinds::searchPattern(text));
    return read(query, error);
}

bool deleteRecord(const QSqlDatabase &db, int kind, const QString &key, QString *error)
{
    QSqlQuery query(db);
    if (!query.prepare(ArchiveKinds::deleteStatement(kind))) {
        *error = query.lastError().text();
        return false;
    }
    query.addBindValue(key);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace ArchiveList

const QStringList ArchiveGridModel::HeaderTexts = {QStringLiteral("ID"), QStringLiteral("Prüfnummer"),
                                                   QStringLiteral("Prüfdatum"), QStringLiteral("Bezeichnung"),
                                                   QStringLiteral("Objektart")};

ArchiveGridModel::ArchiveGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ArchiveGridModel::setRows(QList<ArchiveList::Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString ArchiveGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= 5)
        return QString();
    return m_rows.at(row)[column];
}

int ArchiveGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_rows.isEmpty() ? 1 : int(m_rows.size());
}

int ArchiveGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant ArchiveGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // A cell shows no more than a screen's width of its text: a stored text of any length would
    // widen its column past any screen, and each paint would lay the whole text out again.
    constexpr qsizetype ShownCharacters = 300;
    return TextForms::quotedStart(cell(index.row(), index.column()), ShownCharacters);
}

QVariant ArchiveGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < HeaderTexts.size())
        return HeaderTexts.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
