#pragma once

#include "instruments/BoxReceiver.h"
#include "instruments/LoggerEvaluation.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QTimer>
#include <functional>

class ChartModel;
class LiveChartView;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The import of a box logger recording: lists the logs on the box, reads one into a series table
// and evaluates the test between the three rows the technician picks. Every pick evaluates the
// whole test again from the stored table, so the results always match the picks. The results go
// to this window, to `TestRun` and, through testWindowResult, to the test window of
// `BoxLogger.LoggerTestKind`.
class TLoggerDatenEinlesenForm : public QDialog, public LoggerImportView {
    Q_OBJECT
public:
    explicit TLoggerDatenEinlesenForm(QWidget *parent = nullptr);
    ~TLoggerDatenEinlesenForm() override;

    // What the window works with; the program's own unless a test sets others.
    std::function<BoxReceiver *()> Box;
    std::function<QSqlDatabase()> MeasurementDatabase;
    // The test surface ("EditPrüfoberfläche") of the test window of `kind`; empty when it has none.
    std::function<QString(LoggerEvaluation::Kind kind)> TestSurface;

    // The opening test window's part: the kind of test and its allowed loss, then the window,
    // modal. "Wasser", "KKA" or "GI".
    int showForTest(const QString &kind, const QString &allowedLossText);

    void FormShow();
    void ButtonRefreshListClick();
    void ButtonDatenLesenClick();
    void ButtonAbbrechenClick();
    void ComboStartBeruhigungChange();
    void ComboStartPrufungChange();
    void ComboEndePrufungChange();
    // The evaluation of the kind, as the list changes run it.
    void WasserPrufungLesen();
    void KKAPrufungLesen();
    void GIPrufungLesen();

    // LoggerImportView: the transfers of the box link report here.
    void addFileName(const QString &name) override;
    void showSynchronised() override;
    void addRow(const QString &settlingEntry, const QString &testEntry) override;
    void addCurvePoint(const QTime &time, double mbar) override;
    void dataTransferComplete() override;
    void transferBroken() override;

    ChartModel *chartModel() const { return m_chart; }
    // How many evaluations ran since the window was made (an evaluation that stopped counts).
    int evaluationsRun() const { return m_evaluations; }

    QLabel *Label5 = nullptr;
    QListWidget *ListBoxDateinamen = nullptr;
    QPushButton *ButtonRefreshList = nullptr;
    QPushButton *ButtonDatenLesen = nullptr;
    QPushButton *ButtonAbbrechen = nullptr;
    QComboBox *ComboStartBeruhigung = nullptr;
    QComboBox *ComboStartPrufung = nullptr;
    QComboBox *ComboEndePrufung = nullptr;
    QLabel *PanelBeruhigungszeit = nullptr;
    QLabel *PanelPrüfzeit = nullptr;
    QLabel *PanelStartdruck = nullptr;
    QLabel *PanelEnddruck = nullptr;
    QLabel *PanelDruckabfall = nullptr;
    QLabel *PanelDruckabfallSOLL = nullptr;
    QLabel *PanelPrüfergebnis = nullptr;
    LiveChartView *Chart1 = nullptr;

signals:
    // After every evaluation: the texts (and colours) for the controls of the test window of `kind`.
    void testWindowResult(LoggerEvaluation::Kind kind, const QList<LoggerEvaluation::ControlText> &controls);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void requestDirectory(bool green);
    void setStatus(const QString &text, const QColor &colour);
    void setTransferRunning(bool running);
    // The chosen entry's time and pressure into `time` and `mbar`, and the date of its row.
    void readPick(QComboBox *list, QString &time, QString &mbar, QDate &date);
    // The evaluation of the current kind; `fromSettlingList`: the separator has none to run.
    void runEvaluation(bool fromSettlingList);
    void evaluate(LoggerEvaluation::Kind kind);
    void report(const QString &error);
    const QList<LoggerEvaluation::LogRow> &storedRows();
    void drawPendingPoints();

    ChartModel *m_chart = nullptr;
    // A log's points reach the curve a batch at a time: the chart redraws its whole curve on every
    // change, so a point each would cost a log of 50,000 rows many minutes.
    QList<QPair<QDateTime, double>> m_pendingPoints;
    QTimer m_pointsTimer;
    QDate m_settlingDate, m_testStartDate, m_testEndDate;
    QDate m_lastRowDate;
    QTime m_lastRowTime;
    QDate m_recordingDate;
    QString m_rowsTable;
    QList<LoggerEvaluation::LogRow> m_rows;
    bool m_rowsRead = false;
    int m_evaluations = 0;
    // During the picks at the end of a transfer one error is told once, not once per pick.
    bool m_collectErrors = false;
    QString m_collectedError;
};

extern TLoggerDatenEinlesenForm *LoggerDatenEinlesenForm;
