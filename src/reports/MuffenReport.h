#pragma once

#include "data/MeasurementSeries.h"
#include "reports/ProtocolFileName.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

class ChartModel;
class RecordFieldSource;

// The joint protocol: one MuffenReport page per stored joint of a joint series, each with the
// chart redrawn for that joint, gathered into one document.

// One stored row of MuffenPrüfung, as text.
struct MuffenRow {
    QString muffeNr;
    QString meterzahl;
    QString vorbereitungszeit;
    QString mbarVorbereitung;
    QString startBeruhigungszeit;
    QString startMbarBeruhigung;
    QString startPruefzeit;
    QString startMbar;
    QString endPruefzeit;
    QString endMbar;
    QString pruefungBestanden;
    QString pruefungAbgebrochen;
    QString druckverlust;
    QString beruhigungszeitIst;
    QString pruefzeitIst;
    QString fliessrichtung;
    QString messTableName;
    QString muffenBezeichnung;
};

// The key that ties the joints to their air test (see MuffenSerie::key).
QString MuffenSeriesKey(const RecordFieldSource &fields);

// The joints of a series, in joint-number order. Rows stored under the same key by an earlier
// series (a repeated test number) are left out: a series starts at its last joint number 1.
// Nothing, with the database's text in `error`, when the table cannot be read.
std::optional<QList<MuffenRow>> ReadMuffenRows(const QSqlDatabase &db, const QString &seriesKey,
                                               QString *error = nullptr);

// A joint row read as the values it stands for.
struct MuffenJoint {
    MuffenRow row;
    QTime recordingStart;
    QTime settlingStart;
    QTime testStart;
    QTime testEnd;
    double recordingStartMbar = 0.0;
    double settlingStartMbar = 0.0;
    double testStartMbar = 0.0;
    double testEndMbar = 0.0;
    double pressureLoss = 0.0;
    double testDuration = 0.0; // day fraction
    bool passed = false;
    bool aborted = false;
};

// Nothing, with `error` naming the joint and the value, when a time or pressure is empty or
// unreadable (a joint that ended before its test phase began).
std::optional<MuffenJoint> ParseMuffenRow(const MuffenRow &row, QString *error = nullptr);

// Copies the joint into the program-wide run values (TestRun slot 1 and its step flags, AirRun),
// so that the chart, its mark texts and the window show the joint being printed.
void ApplyMuffenJoint(const MuffenJoint &joint);

// "In" for the stored direction "0", "Gegen" for anything else.
QString MuffenFlowDirection(const QString &stored);

// What the air window's result page and the two joint windows show for a joint.
struct MuffenEndPage {
    QString EditStartdruck;
    QString EditEnddruck;
    QString EditBeruhigungszeitIST;
    QString EditPrüfzeitIST;
    QString EditDruckabfallIST;
    QString LabelPrüfergebnis;
    QString PanelPrüfergebnis;
    QString EditMuffeBezeichnung; // MuffenErfassenForm
    QString EditFließrichtung;    // MuffenAuswahlenForm
};
MuffenEndPage MuffenEndPageFor(const MuffenJoint &joint);

// Writes every memo of MuffenReport for one joint; the run values are those of the joint.
void FillMuffenReport(ReportTemplate &report, const RecordFieldSource &fields, const MuffenJoint &joint);

// Redraws the air chart for one joint: the curve of its series, its marks, the invisible points
// that widen the time axis and the line of the lowest allowed pressure over the test phase
// (`allowedDrop` below the start pressure; none when not known). The pressure axis stays as the
// run set it.
void DrawMuffenChart(ChartModel &chart, const MuffenJoint &joint, const QList<MeasurementSeries::Row> &series,
                     std::optional<double> allowedDrop, const QDate &day);

// Where the joint protocol's PDF goes: always the protocol folder itself, never an order
// subfolder or the object prefix.
ProtocolPdfRequest MuffenReportPdfRequest(const RecordFieldSource &fields, const QString &protocolFolder);

// Everything the joint protocol reads besides the stored rows.
struct MuffenBuild {
    const RecordFieldSource *fields = nullptr;
    ChartModel *chart = nullptr;                          // the air window's chart, redrawn per joint
    QSqlDatabase mainDb;                                  // MuffenPrüfung
    QSqlDatabase seriesDb;                                // the joints' measurement series
    BeforePrintHandler beforePrint;                       // copies chart and logo while a page is prepared
    std::function<void(const MuffenEndPage &)> showJoint; // the window follows the joint
};

struct MuffenDocument {
    std::optional<ReportTemplate> report; // prepared: its pictures are in place
    int joints = 0;
    QString error; // set when the build failed; no document then
};

// Builds the document of the series that the fields name. No stored joint gives no document,
// no error and `joints` 0.
MuffenDocument BuildMuffenDocument(const MuffenBuild &build);

// Runs `handler` over every object of every page now, as preparing the page for print does, and
// keeps what it put in; the report can then be drawn without a handler.
void PrepareReportPages(ReportTemplate &report, const BeforePrintHandler &handler);
