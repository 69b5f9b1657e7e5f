#pragma once

#include "DataTestFixture.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

#include <QMap>

// A test window whose every control holds its own name as text ("EditObjektart3" reads
// "EditObjektart3"), so a memo filled from the wrong control shows it. Indexes and dates are
// set where a test needs them.
class EchoFieldSource final : public RecordFieldSource {
public:
    bool has(const QString &) const override { return true; }
    QString text(const QString &name) const override { return texts.value(name, name); }
    int itemIndex(const QString &name) const override { return indexes.value(name, -1); }
    QDate date(const QString &name) const override { return dates.value(name); }

    QMap<QString, QString> texts;
    QMap<QString, int> indexes;
    QMap<QString, QDate> dates;
};

// The template main database with the tester "Schmidt", a protocol folder in the home, a
// finished four-probe run in the run records and the echoing window.
class GIKKAProtocolTest : public DataTest {
protected:
    void SetUp() override;

    ReportTemplate fresh(const QString &name);
    // The number of printed sheets of a filled template.
    static int sheetCount(const ReportTemplate &report);
    // Creates a series table in the measurement database with `rows` rows one second apart,
    // starting at 10:00:00.
    void createSeries(const QString &table, int rows);

    EchoFieldSource fields;
    QString protocolFolder;
};

// The texts of one memo per check: memo name and the text it must hold.
struct MemoCase {
    const char *memo;
    const char *text;
};
void expectMemos(ReportTemplate &report, std::initializer_list<MemoCase> cases);
