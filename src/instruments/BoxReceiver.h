#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>

class BoxTelnetLink;
namespace MeasurementSeries {
class RowWriter;
}
class PollerView;
class ValueForwarder;

// The logger import window as a transfer of the box's logger sees it. The window that starts a
// transfer passes itself; the transfer reports to it until it ends.
class LoggerImportView {
public:
    virtual ~LoggerImportView() = default;
    // One file name of the box's log directory (ListBoxDateinamen).
    virtual void addFileName(const QString &name) = 0;
    // The transfer's end marker arrived: Label5 black with "Status: Synchronisation abgeschlossen ...".
    virtual void showSynchronised() = 0;
    // One data row: "time|value" for the settling list, "time|value|temperature" for the two test lists.
    virtual void addRow(const QString &settlingEntry, const QString &testEntry) = 0;
    // A point of the pressure curve.
    virtual void addCurvePoint(const QTime &time, double mbar) = 0;
    // A data transfer is complete: enable the lists and buttons, select the first, first and last
    // entries and run their evaluations.
    virtual void dataTransferComplete() = 0;
    // A transfer ended without its end marker (the box vanished, or its rows cannot be stored);
    // what arrived is not complete. The user has been told why.
    virtual void transferBroken() = 0;
};

// The receive handler of the box link (`ipwTelnet1DataIn`) and the requests that start a
// transfer of the box's logger. Every message of the box goes through four checks, in this
// order, and may satisfy several:
//   1. while the polling timer runs: a live value for the main and the floating display;
//   2. while a test window's run timer runs: the live value, smoothed (3 x old + new) / 4;
//   3. during a directory transfer: a log file name, or the end marker;
//   4. during a data transfer: a row of four fields for the series table and the import lists, or the
//      end marker.
// A message containing "theend" in any letter case is the end marker.
//
// The box writes numbers with "." as decimal point; they are stored and shown with the
// locale's decimal separator, like every other reading of the program.
class BoxReceiver {
public:
    struct Timers {
        std::function<bool()> pollingEnabled; // TimerSonde1
        std::function<bool()> runEnabled;     // TimerMessen of the water, small-plant or separator window
    };

    // `recordDatabase` holds the stored test records, which may name the series of a log read before.
    BoxReceiver(BoxTelnetLink &link, PollerView &view, ValueForwarder &forwarder, Timers timers,
                std::function<QSqlDatabase()> measurementDatabase, std::function<QSqlDatabase()> recordDatabase);
    ~BoxReceiver();

    // One message of the box.
    void ipwTelnet1DataIn(const QString &text);
    // The messages of one read; the rows among them are stored in one transaction.
    void handleMessages(const QStringList &messages);

    // "|LoggerRead|": the list of log files. False (nothing pending) without a connection.
    bool requestDirectory(LoggerImportView &view);
    // "|RD" + name + "|": the rows of one log into a new series table. A series of the same name
    // that a stored test record names is kept; the log then goes to a table of its own, and the
    // user is told so once, when the transfer is complete.
    bool requestLog(const QString &fileName, LoggerImportView &view);
    // The link went down: the box counts as not connected, and a transfer in progress is broken off.
    void connectionLost();

    // The box's field split: fields end at "|" and at characters up to the blank; a run of
    // such characters makes no empty field, two adjacent "|" do; a field in double quotes is
    // taken whole.
    static QStringList splitFields(const QString &block);

    static const QString SynchronisedText;

private:
    void liveValueWhilePolling(const QStringList &fields);
    void liveValueDuringRun(const QStringList &fields);
    void directoryLine(const QString &text);
    void dataRow(const QString &text);
    void storeRow();
    bool createTable();
    void endTransfer();
    void breakTransfer(const QString &message);

    BoxTelnetLink &m_link;
    PollerView &m_view;
    ValueForwarder &m_forwarder;
    Timers m_timers;
    std::function<QSqlDatabase()> m_database;
    std::function<QSqlDatabase()> m_records;
    LoggerImportView *m_importView = nullptr;
    // Said once the transfer is complete and its rows are committed.
    QString m_keptApartNotice;
    QString m_table;
    std::unique_ptr<MeasurementSeries::RowWriter> m_writer;
    bool m_inBatch = false;
    // The smoothed reading of a run, unrounded, with the text it was shown as: the next value
    // is smoothed on from it as long as the reading still shows that text.
    double m_smoothed = 0.0;
    QString m_smoothedText;
};
