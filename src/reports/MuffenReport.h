#pragma once

#include "common/SettingsOptions.h"
#include "data/MeasurementSeries.h"
#include "reports/ProtocolFileName.h"
#include "reports/ReportTemplate.h"
#include "reports/StoredRunChart.h"
#include "testrun/ChartModel.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

class RecordFieldSource;

// The joint protocol: one MuffenReport page per stored joint of a joint series, each with the
// chart redrawn for that joint, gathered into one document.

// One stored row of MuffenPrüfung, as text; the flow direction as the word it prints.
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
    QString flowDirection; // as printed: "In" or "Gegen" (MuffenFlowDirection of the stored text)
    QString messTableName;
    QString muffenBezeichnung;
};

// The row of MuffenPrüfung that `record` holds (a column it lacks reads as empty).
MuffenRow MuffenRowOf(const QSqlRecord &record);

// The key that ties the joints to their air test (see MuffenSerie::key).
QString MuffenSeriesKey(const RecordFieldSource &fields);

// The joints of a series, in joint-number order. Rows stored under the same key by an earlier
// series (a repeated test number) are left out: a series starts at its last joint number 1.
// Nothing, with the database's text in `error`, when the table cannot be read. `progress` is told
// now and then while the rows are read.
std::optional<QList<MuffenRow>> ReadMuffenRows(const QSqlDatabase &db, const QString &seriesKey,
                                               QString *error = nullptr, const std::function<void()> &progress = {});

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

// Nothing, with `error` naming the joint and every value that cannot be used
// (jointStoredFields(): a time or pressure that is empty or unreadable, as of a joint that ended
// before its test phase began, a flag, number, direction or duration of another form).
std::optional<MuffenJoint> ParseMuffenRow(const MuffenRow &row, QString *error = nullptr);

// Copies the joint into the program-wide run values (TestRun slot 1 and its step flags, AirRun),
// so that the chart, its mark texts and the window show the joint being printed.
void ApplyMuffenJoint(const MuffenJoint &joint);

// "In" for the stored direction "0", "Gegen" for "1" (and for anything else).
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

// Writes the memos of MuffenReport that every joint page of a protocol shares, once per protocol:
// a long text among them is fitted to its cell here, not again on every page.
void FillMuffenReportCommon(ReportTemplate &report, const RecordFieldSource &fields, const TCompany &company);

// Writes the memos of one joint on a page that FillMuffenReportCommon filled.
void FillMuffenJointMemos(ReportTemplate &report, const MuffenJoint &joint);

// The curve of the joint series `table`, read from `seriesDb` in one pass into a bounded curve
// (as a ChartCurve keeps it), so a series of any length takes little memory; `progress` is told now
// and then while it is read. Its rows lie on `day`, those earlier than `recordingStart` on the day
// after (a joint tested over midnight). A `day` that is not valid becomes the date of the series'
// first row, or today when there is none; `day` is valid on return. Nothing, with the reason in
// German in `error`, when the series is missing or cannot be read.
std::optional<QList<ChartPoint>> ReadMuffenCurve(const QString &table, const QTime &recordingStart,
                                                 const QSqlDatabase &seriesDb, QDate &day,
                                                 const SeriesProgress &progress = {}, QString *error = nullptr);

// The air chart of one joint: the curve of its series (read by ReadMuffenCurve), its marks, the
// invisible points that widen the time axis and the line of the lowest allowed pressure over the
// test phase (`allowedDrop` below the start pressure; none when not known), on the pressure axis
// of the air chart. Nothing, with the reason in German in `error`, when the series is missing or
// cannot be read.
std::optional<ChartData> ReadMuffenChart(const MuffenJoint &joint, const QSqlDatabase &seriesDb,
                                         std::optional<double> allowedDrop, const QDate &day,
                                         const ChartAxisRule &pressureAxis, const SeriesProgress &progress = {},
                                         QString *error = nullptr);

// Where the joint protocol's PDF goes: always the protocol folder itself, never an order
// subfolder or the object prefix.
ProtocolPdfRequest MuffenReportPdfRequest(const RecordFieldSource &fields, const QString &protocolFolder);

// Everything the joint protocol reads besides the stored rows.
struct MuffenBuild {
    const RecordFieldSource *fields = nullptr;
    TCompany company;           // the company block of every page
    ChartAxisRule pressureAxis; // the pressure axis of the air chart
    QSqlDatabase mainDb;        // MuffenPrüfung
    QSqlDatabase seriesDb;      // the joints' measurement series
    // Puts a joint's chart (none: its series cannot be read) and the logo into the picture
    // objects of that joint's page.
    std::function<void(ReportTemplate &page, const std::optional<ChartData> &chart)> placePictures;
    std::function<void(const MuffenEndPage &)> showJoint; // the window follows the joint
    ChartModel *chart = nullptr;                          // the air window's chart: follows each joint
    SeriesProgress progress;                              // told while a joint's series is read
    // Told now and then while the joint rows are read and checked, and after each joint's page: a
    // series of many joints stops its caller's window no longer than one joint does.
    std::function<void()> jointProgress;
};

struct MuffenDocument {
    std::optional<ReportTemplate> report; // every page with its chart and logo in place
    int joints = 0;
    QString error; // set when the build failed; no document then
    // A joint whose series cannot be read is printed without its chart; each such joint is said
    // here in German.
    QStringList notes;
};

// Builds the document of the series that the fields name, each joint's page with the chart of
// that joint. No stored joint gives no document, no error and `joints` 0; a joint with a value
// that cannot be used gives no document and an error naming every such value of every joint.
MuffenDocument BuildMuffenDocument(const MuffenBuild &build);
