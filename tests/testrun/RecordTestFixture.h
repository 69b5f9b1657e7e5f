#pragma once

#include "DataTestFixture.h"
#include "testrun/RecordFieldSource.h"
#include "testrun/TestRecordWriter.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

// Records what the writer does with the progress dialog.
class RecordingProgress final : public SaveProgress {
public:
    void show(const QString &caption) override
    {
        this->caption = caption;
        visible = true;
    }
    void setPosition(int position) override { positions.append(position); }
    void hide() override { visible = false; }

    QString caption;
    QList<int> positions;
    bool visible = false;
};

// The template main database, a settings file with report number 17, a finished run in the
// program-wide records and a window whose every control holds its own name as text (combo
// indexes and dates are derived from the name, so a value read from the wrong control shows).
class RecordTest : public DataTest {
protected:
    void SetUp() override;

    // Fills every control that a save or update of `kind` may read.
    void fillFields(RecordKind kind);

    SaveResult save(RecordKind kind);
    SaveResult update(RecordKind kind);

    void exec(const QString &statement, const QVariantList &values = {});
    QVariant scalarOf(const QString &statement, const QVariantList &values = {});
    // Every row of `table` as column -> value, in key order.
    QList<QVariantMap> rowsOf(const QString &table);
    // Number of rows of `table`.
    int countOf(const QString &table);
    QString iniValue(const QString &section, const QString &key);
    // A small JPEG file in the home; returns its bytes.
    QByteArray writePhoto(const QString &name, const QColor &color);

    QSqlDatabase db;
    MapFieldSource fields;
    RecordingProgress progress;
};

// The combo index and the date every control of the filled window holds.
int indexFor(const QString &name);
QDate dateFor(const QString &name);

// What a column of a stored row must hold, written from the record's description: the text
// of a named control, its combo index, its date, or a literal text.
struct Expect {
    enum Kind { TextOf, IndexOf, DateOf, Literal, NotInRow, SameAsSingle } kind = NotInRow;
    QString value;
};
inline Expect txt(const char *control)
{
    return {Expect::TextOf, QString::fromUtf8(control)};
}
inline Expect idx(const char *control)
{
    return {Expect::IndexOf, QString::fromUtf8(control)};
}
inline Expect day(const char *control)
{
    return {Expect::DateOf, QString::fromUtf8(control)};
}
inline Expect lit(const char *text)
{
    return {Expect::Literal, QString::fromUtf8(text)};
}
inline const Expect none{Expect::NotInRow, {}};
inline const Expect same{Expect::SameAsSingle, {}};

struct ColumnCase {
    const char *column;
    Expect single; // the single-probe row
    Expect probe3; // the row of probe 3 in a four-probe run
};

QString expectedText(const Expect &expect);
