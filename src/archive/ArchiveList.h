#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The archive's list of stored tests: the rows a list statement or a search read, and the grid
// model that shows them under the fixed header "ID", "Prüfnummer", "Prüfdatum", "Bezeichnung",
// "Objektart" (the same for every kind).
namespace ArchiveList {

using Row = std::array<QString, 5>; // key, test number, test date, site designation, fifth column

// The rows of the list of `kind`, newest first; nothing, with the database's text in `error`,
// when the statement fails (a missing table or column, a locked file).
std::optional<QList<Row>> load(const QSqlDatabase &db, int kind, QString *error);
// The rows of `kind` whose site designation contains `text` (LIKE, one bound pattern): an empty
// text lists every record that has a designation at all.
std::optional<QList<Row>> search(const QSqlDatabase &db, int kind, const QString &text, QString *error);
// Deletes the record of `kind` with `key`; only that row goes (its series table, additional
// shafts, joints, client and PDF files stay). A key that matches no row deletes nothing.
bool deleteRecord(const QSqlDatabase &db, int kind, const QString &key, QString *error);

} // namespace ArchiveList

// The grid's rows. Without records it holds one empty row under the header. A cell shows the
// first 300 characters of a longer text, with "…" (cell() has it whole).
class ArchiveGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static const QStringList HeaderTexts;

    explicit ArchiveGridModel(QObject *parent = nullptr);

    void setRows(QList<ArchiveList::Row> rows);
    // The header and one empty row.
    void clearRows() { setRows({}); }
    bool hasRecords() const { return !m_rows.isEmpty(); }
    // The text of column `column` in data row `row` (0 = the first row under the header).
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ArchiveList::Row> m_rows;
};
