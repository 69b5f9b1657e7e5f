#include "RunHandover.h"
#include "PdfTools.h"

#include "common/AppSettings.h"
#include "common/DeviceLink.h"
#include "data/Databases.h"
#include "data/IniFile.h"
#include "data/SettingsFile.h"
#include "data/SettingsKeys.h"
#include "reports/GIKKAProtocolOutput.h"
#include "reports/WasserReportOutput.h"
#include "testrun/RecordFieldSource.h"
#include "testrun/TestRecordWriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

struct NoProgress final : SaveProgress {
    void show(const QString &) override {}
    void setPosition(int) override {}
    void hide() override {}
};

RecordKind recordKind(RunKind kind)
{
    return kind == RunKind::Water        ? RecordKind::Water
           : kind == RunKind::SmallPlant ? RecordKind::SmallPlant
                                         : RecordKind::Separator;
}

QString verdictLines(const QString &protocol)
{
    static const QRegularExpression verdict(
        QStringLiteral("Prüfung (bestanden|nicht bestanden|durch Anwender abgebrochen)!"));
    QStringList lines;
    for (auto it = verdict.globalMatch(protocol); it.hasNext();)
        lines << it.next().captured(0);
    return lines.join(QLatin1Char('|'));
}

} // namespace

RunHandover::RunHandover(const QString &home)
{
    const QString db = AppSettings.DataFolder + QStringLiteral("PeloDP.db");
    if (!QFile::exists(db)) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(PELODP_TEMPLATE_DIR "/PeloDP.db"), db));
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString error;
    EXPECT_TRUE(Databases.SQLConnection1.connect(&error)) << error.toStdString();
    QSqlQuery(Databases.SQLConnection1.database())
        .exec(QStringLiteral("INSERT INTO Prufer (Name, Typ) VALUES ('Max Prüfer', 'Sachkundiger')"));
    AppSettings.SettingsFolder = home + QStringLiteral("/.config/Velkamo/PeloDP/");
    QDir().mkpath(AppSettings.SettingsFolder);
    IniFile ini = SettingsFile::open();
    EXPECT_TRUE(SettingsKeys::writeFirstStartValues(ini));
    EXPECT_TRUE(SettingsFile::writeReportNumber(QStringLiteral("17")));
    AppSettings.ReportNumber = QStringLiteral("17");
    AppSettings.ProtocolFolder = home + QStringLiteral("/Protokolle/");
    QDir().mkpath(AppSettings.ProtocolFolder);
    setShellBackend(&m_shell);
}

RunHandover::~RunHandover()
{
    setShellBackend(nullptr);
}

QMap<int, HandedVerdict> RunHandover::handOver(RunKind kind, const RunView &endPage, int standard, bool refilling)
{
    const RecordTable &table = recordTable(recordKind(kind));
    MapFieldSource fields;
    for (const QString &name : recordFieldNames(table.kind))
        fields.setText(name, QString());
    for (auto it = endPage.cbegin(); it != endPage.cend(); ++it) {
        if (it->text)
            fields.setText(it.key(), *it->text);
    }
    fields.setText(TestNumberField, QStringLiteral("DP-") + AppSettings.ReportNumber);
    fields.setText(TesterField, QStringLiteral("Max Prüfer"));
    fields.setDate(QStringLiteral("EditPrüfdatum"), QDate(2026, 12, 17));
    fields.setItemIndex(QStringLiteral("ComboPrüfnorm"), standard);
    for (int n = 1; n <= 4; ++n) {
        const QString suffix = n == 1 ? QString() : QString::number(n);
        fields.setItemIndex(QStringLiteral("ComboMitNachfüllen") + suffix, refilling ? 0 : 1);
    }

    QList<int> probes{1};
    if (DeviceLink.ProbeCount > 1) {
        probes.clear();
        for (int n = 1; n <= 4; ++n) {
            if (DeviceLink.ProbePresent[n])
                probes << n;
        }
    }
    QMap<int, HandedVerdict> handed;

    NoProgress progress;
    const SaveResult saved = TestRecordWriter::saveNewTest(table.kind, fields, progress,
                                                           Databases.SQLConnection1.database());
    EXPECT_EQ(saved.outcome, SaveOutcome::Stored) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved.recordKeys.size(), probes.size());
    for (qsizetype i = 0; i < std::min(saved.recordKeys.size(), probes.size()); ++i) {
        QSqlQuery query(Databases.SQLConnection1.database());
        query.prepare(QStringLiteral("SELECT PrufungBestanden FROM %1 WHERE %2 = ?").arg(table.table, table.keyColumn));
        query.addBindValue(saved.recordKeys[i]);
        EXPECT_TRUE(query.exec() && query.next()) << query.lastError().text().toStdString();
        handed[probes[i]].stored = query.value(0).toString();
    }

    const qsizetype before = m_shell.opened.size();
    const ProtocolCompany company;
    const ProbePictures pictures = [](int) { return ProtocolPictures(); };
    const bool multi = probes.size() > 1;
    switch (kind) {
    case RunKind::Water:
        if (multi) {
            ReportErstellenWasserPrufungMehrSonden(fields, {}, company, probes, pictures);
        } else {
            ReportErstellenWasserPrufung(fields, {}, company, {});
        }
        break;
    case RunKind::SmallPlant:
        if (multi) {
            ReportErstellenKKAPrufungMehrSonden(fields, company, pictures);
        } else {
            ReportErstellenKKAPrufung(fields, company, {});
        }
        break;
    case RunKind::Separator:
        if (multi) {
            ReportErstellenGIPrufungMehrSonden(fields, company, pictures);
        } else {
            ReportErstellenGIPrufung(fields, company, {});
        }
        break;
    }
    const QStringList pdfs = m_shell.opened.mid(before);
    EXPECT_EQ(pdfs.size(), probes.size()) << messages.texts().join(QLatin1Char('|')).toStdString();
    for (qsizetype i = 0; i < std::min(pdfs.size(), probes.size()); ++i) {
        HandedVerdict &probe = handed[probes[i]];
        probe.protocol = pdfText(pdfs[i]);
        probe.printed = verdictLines(probe.protocol);
    }
    return handed;
}
