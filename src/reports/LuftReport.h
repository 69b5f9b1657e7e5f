#pragma once

#include "common/SettingsOptions.h"
#include "reports/ProtocolFileName.h"
#include "reports/ReportTemplate.h"
#include "testrun/ChartModel.h"

#include <QString>

class RecordFieldSource;

// The air protocol LuftReport, filled from the air window's fields (or a stored air record read
// into a field source), the run values and the company its caller hands over. Controls of other
// windows are read as "<instance>.<control>": the air device from "HauptForm.SondeLuftHersteller",
// "HauptForm.SondeLuftTYP" and "HauptForm.SondeLuftKalibriert".

// The run values an air or joint protocol prints beside the window's fields.
struct LuftReportRun {
    QString testStartMbar;           // TestRun.Probes[1].TestStartMbar
    QString testEndMbar;             // TestRun.Probes[1].TestEndMbar
    QString settlingTimeActual;      // TestRun.SettlingTimeActual, "nn:ss"
    double testDurationActual = 0.0; // TestRun.TestDurationActual, day fraction
    double pressureLoss = 0.0;       // AirRun.PressureLoss
    bool testAborted = false;        // TestRun.Steps.TestAborted
    bool testPassed = false;         // TestRun.Probes[1].TestPassed
    bool packerWithCore = false;     // MuffenpackerWithCore
    QString testerType;              // TesterLookup.TesterType
    QString programVersion;          // AppSettings.ProgramVersionText

    // The values as the program-wide records hold them now.
    static LuftReportRun fromSharedState();
};

// The result line: an abort wins over the pass flag.
QString LuftResultLine(bool aborted, bool passed);

// The test date as the protocols and file names print it: a date picker's date in the short
// date form, else the field's text.
QString LuftTestDate(const RecordFieldSource &fields);

// Writes every memo of both pages of LuftReport.
void FillLuftReport(ReportTemplate &report, const RecordFieldSource &fields, const LuftReportRun &run,
                    const TCompany &company);

// Writes the measured loss (Memo75 of both templates) in its shortest form. A record stored with
// a binary remainder in its loss ("1,17000000000002") prints that value whole on its line, in a
// smaller type, rather than broken over two.
void FillLuftLoss(ReportTemplate &report, double loss);

// Writes the memos that LuftReport and MuffenReport fill alike (header, company, client, site,
// order, the object fields both print, planned values, the run values, tester, device, footer).
void FillAirReportCommon(ReportTemplate &report, const RecordFieldSource &fields, const LuftReportRun &run,
                         const TCompany &company);

// Writes the run values of `run` (start and end pressure, actual settling and test time, result
// line).
void FillAirRunValues(ReportTemplate &report, const LuftReportRun &run);

// Where the air protocol's PDF goes: the protocol folder, the order number as subfolder when that
// option is on and an order number is given, the object designation in front when that option
// is on, then test number, date, standard and client.
ProtocolPdfRequest LuftReportPdfRequest(const RecordFieldSource &fields, const TSettingsOptions &options,
                                        const QString &protocolFolder);

// The first line of a mark of the air chart (the second is its time).
QString LuftMarkCaption(ChartMarkRole role);
