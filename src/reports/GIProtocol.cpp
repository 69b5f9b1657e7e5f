#include "reports/GIProtocol.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "data/MeasurementSeries.h"
#include "reports/GIKKAProtocolParts.h"
#include "reports/ProtocolTexts.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

#include <cmath>

using GIKKAProtocol::probeField;

namespace {

constexpr int MinimumSeriesRows = 40;
// Rows read between two reports of the progress: a few milliseconds of reading.
constexpr qint64 ProgressRows = 2000;
const QString MeasuredValueBand = QStringLiteral("MasterData3");

// An opening control: probe 1 uses the name itself, probe n the name followed by "_" and n.
QString openingField(const QString &name, int probe)
{
    return probe <= 1 ? name : name + QLatin1Char('_') + QString::number(probe);
}

// The planned test time of object n: object 1 shows its own field, the others their object-data copy.
QString plannedTimeField(int probe)
{
    return probe <= 1 ? QStringLiteral("EditPrüfzeit") : QStringLiteral("EditPrüfzeit%1_Objektdaten").arg(probe);
}

// The loss of a protective pipe in millimetres with two decimals; a text that is not a number is
// printed as it stands rather than losing the protocol.
QString protectivePipeLoss(const QString &text)
{
    const std::optional<double> value = TextForms::parseNumber(text);
    return value ? TextForms::formatFixed(*value, 2) : text;
}

} // namespace

QString GIReportTemplateFor(int standardIndex)
{
    return standardIndex == GIProtectivePipeStandard ? QStringLiteral("MantelschutzrohrREPORT")
                                                     : QStringLiteral("GIReport");
}

QList<int> GIMeasuredValuePositions(int rowCount, int totalMinutes)
{
    QList<int> positions;
    if (rowCount <= MinimumSeriesRows || totalMinutes <= 1)
        return positions;
    const int step = qMax(1, int(std::lround(double(rowCount) / totalMinutes)));
    for (int position = 0; position < rowCount; position += step)
        positions.append(position);
    return positions;
}

std::optional<int> GITotalMinutes(const QString &actualTestTime)
{
    const std::optional<qint64> seconds = TextForms::parseStoredDuration(actualTestTime);
    if (!seconds)
        return std::nullopt;
    return int(*seconds / 60);
}

namespace {

// The rows at the printed positions of a series read from row `first` on, taken as they pass.
class MeasuredValuePicker {
public:
    MeasuredValuePicker(qint64 first, qint64 rowCount, int totalMinutes)
        : m_first(first)
        , m_positions(GIMeasuredValuePositions(int(rowCount), totalMinutes))
    {
    }
    // `readable`: the row holds a time and a reading.
    void take(qint64 index, const MeasurementSeries::Row &row, bool readable)
    {
        if (m_next >= m_positions.size() || index < m_first + m_positions[m_next] || !readable)
            return;
        m_rows.append({{QStringLiteral("Nr"), QString::number(m_rows.size() + 1)},
                       {QStringLiteral("Uhrzeit"), row.Uhrzeit},
                       {QStringLiteral("Messwert"), row.Messwert}});
        // Positions passed over while rows were unreadable are not made up for.
        while (m_next < m_positions.size() && index >= m_first + m_positions[m_next])
            ++m_next;
    }
    QList<QMap<QString, QString>> rows() const { return m_rows; }

private:
    qint64 m_first;
    QList<int> m_positions;
    qsizetype m_next = 0;
    QList<QMap<QString, QString>> m_rows;
};

} // namespace

GIMeasuredValues GIMeasuredValuesOf(const QSqlDatabase &measurements, const QString &table, const QString &testStart,
                                    std::optional<int> totalMinutes, const SeriesProgress &progress)
{
    GIMeasuredValues result;
    const auto lost = [&](const QString &reason) {
        result.seriesLost = true;
        return MeasurementSeries::lostSeriesText(table, QStringLiteral("der Prüfung"), reason);
    };
    MeasurementSeries::RowReader reader(measurements, table, false);
    if (!reader.error().isEmpty()) {
        result.error = lost(reader.error());
        return result;
    }
    if (!totalMinutes) {
        result.error = QStringLiteral("Die Prüfzeit ist keine Zeitangabe.");
        return result;
    }
    // One pass holding only the printed rows: those counted from the first row, and from the row
    // of the test start once it has passed (it wins when there is one).
    const qint64 count = reader.count();
    MeasuredValuePicker fromFirstRow(0, count, *totalMinutes);
    std::optional<MeasuredValuePicker> fromTestStart;
    MeasurementSeries::Row row;
    QTime previous;
    int backwards = 0; // once is midnight
    for (qint64 index = 0; reader.next(row); ++index) {
        if (!fromTestStart && row.Uhrzeit == testStart)
            fromTestStart.emplace(index, count - index, *totalMinutes);
        const QTime time = TextForms::parseTime(row.Uhrzeit);
        const bool readable = time.isValid() && TextForms::parseNumber(row.Messwert).has_value();
        if (readable) {
            if (previous.isValid() && time < previous)
                ++backwards;
            previous = time;
        }
        fromFirstRow.take(index, row, readable);
        if (fromTestStart)
            fromTestStart->take(index, row, readable);
        if ((index + 1) % ProgressRows == 0 && progress)
            progress(index + 1, count);
    }
    if (!reader.error().isEmpty())
        result.error = lost(reader.error());
    else if (backwards > 1)
        result.error = QStringLiteral("Die Messreihe ist nicht nach der Uhrzeit geordnet.");
    if (result.error.isEmpty())
        result.rows = fromTestStart ? fromTestStart->rows() : fromFirstRow.rows();
    return result;
}

void FillGIReport(ReportTemplate &report, const RecordFieldSource &fields, const GIProtocolInput &input)
{
    const int probe = input.probe;
    const bool perProbe = probe > 0;
    const int standard = fields.itemIndex(QStringLiteral("ComboPrüfnorm"));
    // Per-probe protocols always use GIReport, whatever the standard.
    const bool protectivePipe = !perProbe && GIReportTemplateFor(standard) != QLatin1String("GIReport");
    const auto text = [&fields](const QString &control) { return fields.text(control); };
    const auto objectText = [&](const char *control) { return text(probeField(QString::fromUtf8(control), probe)); };
    const auto set = [&report](const char *memo, const QString &value) {
        report.setPlainText(QString::fromUtf8(memo), value);
    };

    // Heads of all pages.
    const QString number = ProtocolTexts::numberLine(fields, probe);
    const QString date = ProtocolTexts::dateLine(fields);
    for (const char *memo : {"Memo1", "Memo87", "Memo64", "Memo124"})
        set(memo, number);
    for (const char *memo : {"Memo2", "Memo88", "Memo65", "Memo133"})
        set(memo, date);
    const QString version = ProtocolTexts::versionLine(AppSettings.ProgramVersionText);
    for (const char *memo : {"Memo194", "Memo28", "Memo98", "Memo121"})
        set(memo, version);

    GIKKAProtocol::writeParties(report, fields, input.company);

    // Object.
    set("Memo26", objectText("EditObjektart"));
    set("Memo35", objectText("EditWerkstoffe"));
    set("Memo43", objectText("EditBaujahr"));
    set("Memo95", objectText("EditSonstiges"));
    set("Memo39", objectText("EditEinbaustelle"));
    set("Memo34", objectText("EditVisuelleBegutachtung"));
    if (!protectivePipe) {
        set("Memo30", objectText("EditHersteller"));
        set("Memo32", objectText("EditPrüfzeichen"));
        set("Memo97", objectText("EditKomponenten"));
        set("Memo105", objectText("ComboMitNachfüllen"));
        set("Memo128", objectText("EditZulWasserverlustHoM"));
    }

    // Test data.
    set("Memo113", text(QStringLiteral("ComboPrüfnorm")));
    set("Memo161", objectText("ComboVorfüllzeit"));
    set("Memo163", text(plannedTimeField(probe)));
    set("Memo165", objectText("EditPrüfoberfläche"));
    set("Memo166", objectText("EditZulWasserverlustML"));

    // Data after the test.
    set("Memo67", text(perProbe ? QStringLiteral("EditPrüfzeit%1").arg(probe) : QStringLiteral("EditPrüfzeitIST")));
    GIKKAProtocol::writeGps(report);
    GIKKAProtocol::writeRunAndPhotos(report, fields, probe);

    // Result.
    if (perProbe) {
        set("Memo74", QStringLiteral("Wasserverlust (ml):"));
        set("Memo75", text(QStringLiteral("EditWasserverlustIST%1").arg(probe)));
    } else if (fields.itemIndex(QStringLiteral("ComboMitNachfüllen")) == 1) {
        const QString loss = text(QStringLiteral("EditWasserverlustIST"));
        set("Memo74",
            protectivePipe ? QStringLiteral("gemessener Verlust (mm):") : QStringLiteral("Wasserverlust (ml):"));
        set("Memo75", protectivePipe ? protectivePipeLoss(loss) : loss);
    } else {
        set("Memo74", QString());
        set("Memo75", QString());
    }
    set("Memo78",
        text(perProbe ? QStringLiteral("EditAbschließendeBemerkung%1").arg(probe) : QStringLiteral("EditBemerkung")));
    set("Memo80", input.testerText);
    set("Memo85", text(perProbe ? QStringLiteral("EditAnwesendePersonen%1").arg(probe)
                                : QStringLiteral("EditAnwesendePersonen")));

    // Page 2: entry openings and photo captions.
    const char *openings[3][3] = {
        {"Memo48", "Memo50", "Memo52"}, {"Memo68", "Memo41", "Memo46"}, {"Memo40", "Memo45", "Memo54"}};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        set(openings[i][0], text(openingField(QStringLiteral("ComboEinstieg") + n, probe)));
        set(openings[i][1], text(openingField(QStringLiteral("EditDurchmesserEinstieg") + n, probe)));
        set(openings[i][2], text(openingField(QStringLiteral("EditBreiteEinstieg") + n, probe)));
    }

    // Page 3: measured values.
    report.setRows(MeasuredValueBand, input.measuredValues);

    // Page 4: construction data of a shaft structure (object page 1 for every probe).
    const bool constructionPage = !protectivePipe && standard == GIShaftStructureStandard;
    report.setPageVisible(QStringLiteral("Page4"), constructionPage);
    if (constructionPage) {
        const struct {
            const char *memo;
            const char *control;
        } construction[] = {
            {"MemoMonoD", "EditBehälterDurchmesser"},
            {"MemoMonoH", "EditBehälterHöhe"},
            {"MemoZulaufH", "EditHoeheZulaufSchachtaufbau"},
            {"MemoZulaufD", "EditDurchmZulaufSchachtaufbau"},
            {"MemoSchachtH", "EditSchachtringHöhe"},
            {"MemoKonusO", "EditKonusOben"},
            {"MemoKonusH", "EditKonusHöhe"},
            {"MemoDeckenD", "EditDeckenplatteDurchmesser"},
            {"MemoDeckenH", "EditDeckenplatteHöhe"},
            {"MemoDeckelH", "EditDeckelhöhe"},
        };
        for (const auto &row : construction)
            set(row.memo, text(QString::fromUtf8(row.control)));
        // The narrow frames of this page shrink what does not fit them, captions and values alike.
        for (ReportObject &object : report.page(QStringLiteral("Page4"))->objects)
            if (object.kind == ReportObjectKind::Memo)
                ReportRenderer::shrinkToFit(object, 5.0);
    }
}
