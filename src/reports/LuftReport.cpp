/*
 * Fills the protocol of an air test, names its PDF and words its chart marks. Measured values
 * travel in a LuftReportRun, which can be taken from the program-wide records; the fill functions
 * read that struct and the window's fields, not the globals. FillLuftReport lets
 * FillAirReportCommon write the shared memos first, then adds the object type, the standard, the
 * captions that depend on pressure or vacuum, the loss and page 2. That order matters, because
 * page 2 copies a line the common part has written.
 */
#include "reports/LuftReport.h"

#include "common/SharedState.h"
#include "common/TextForms.h"
#include "reports/ProtocolTexts.h"
#include "reports/ReportRenderer.h"
#include "standards/LuftPruefnorm.h"
#include "testrun/RecordFieldSource.h"

#include <array>
#include <utility>

namespace {

// Memo names are plain ASCII, so Latin-1 is enough for them. Field names hold umlauts and must be
// decoded as UTF-8, as putField does; "EditPrüfdatum" read as Latin-1 would name no such field.
void put(ReportTemplate &report, const char *memo, const QString &text)
{
    report.setPlainText(QString::fromLatin1(memo), text);
}

void putField(ReportTemplate &report, const char *memo, const RecordFieldSource &fields, const char *field)
{
    put(report, memo, fields.text(QString::fromUtf8(field)));
}

// A date picker's date in the short date form; a field without a date (a stored record's text)
// as it stands.
QString dateText(const RecordFieldSource &fields, const QString &name)
{
    const QDate date = fields.date(name);
    return date.isValid() ? TextForms::formatDate(date) : fields.text(name);
}

// Goes by the index of the chosen standard, not its text, so the order of the entries in
// "ComboPrüfnorm" must match what TLuftPruefnorm expects.
bool isVacuum(const RecordFieldSource &fields)
{
    return TLuftPruefnorm::istVakuum(fields.itemIndex(QStringLiteral("ComboPrüfnorm")));
}

} // namespace

// Gathers the run from several globals; readings and verdict are those of probe 1. Callers may
// fill a LuftReportRun another way, as the fill functions take whichever run they are given.
LuftReportRun LuftReportRun::fromSharedState()
{
    LuftReportRun run;
    run.testStartMbar = TestRun.Probes[1].TestStartMbar;
    run.testEndMbar = TestRun.Probes[1].TestEndMbar;
    run.settlingTimeActual = TestRun.SettlingTimeActual;
    run.testDurationActual = TestRun.TestDurationActual;
    run.pressureLoss = AirRun.PressureLoss;
    run.testAborted = TestRun.Steps.TestAborted;
    run.testPassed = TestRun.Probes[1].TestPassed;
    run.packerWithCore = MuffenpackerWithCore;
    run.testerType = TesterLookup.TesterType;
    run.programVersion = AppSettings.ProgramVersionText;
    return run;
}

// An abort outranks the verdict: a run marked both aborted and passed prints as aborted.
QString LuftResultLine(bool aborted, bool passed)
{
    if (aborted)
        return QStringLiteral("Prüfung durch Bediener abgebrochen!");
    return passed ? QStringLiteral("Prüfung bestanden!") : QStringLiteral("Prüfung nicht bestanden!");
}

// Used for the heads of both pages and for the PDF name, so the three show the date in the same
// form.
QString LuftTestDate(const RecordFieldSource &fields)
{
    return dateText(fields, QStringLiteral("EditPrüfdatum"));
}

// Prints the value with the sign it is given; turning it for a vacuum test is the caller's task.
// The text has to be in the memo before the shrinking, which fits the type to what the memo holds.
// A template without Memo75 skips that step.
void FillLuftLoss(ReportTemplate &report, double loss)
{
    put(report, "Memo75", TextForms::formatShortest(loss));
    if (ReportObject *memo = report.object(QStringLiteral("Memo75")))
        ReportRenderer::shrinkToFit(*memo, 5.0);
}

// Readings and settling time are ready-made texts, but the test duration is a fraction of a day
// and needs converting: 15 minutes are stored as about 0.0104167, which gives 900 seconds and is
// then printed in minutes and seconds.
void FillAirRunValues(ReportTemplate &report, const LuftReportRun &run)
{
    put(report, "Memo61", run.testStartMbar);
    put(report, "Memo63", run.testEndMbar);
    put(report, "Memo65", run.settlingTimeActual);
    put(report, "Memo67", TextForms::formatMinutesSeconds(TextForms::dayFractionToSeconds(run.testDurationActual)));
    put(report, "Memo76", LuftResultLine(run.testAborted, run.testPassed));
}

// Writes what does not depend on pressure or vacuum. The object type, the standard and the loss
// are left to the caller.
void FillAirReportCommon(ReportTemplate &report, const RecordFieldSource &fields, const LuftReportRun &run,
                         const TCompany &company)
{
    auto text = [&fields](const char *field) { return fields.text(QString::fromUtf8(field)); };
    put(report, "Memo1", ProtocolTexts::numberLine(fields, 0));
    put(report, "Memo2", QStringLiteral("Prüfdatum: ") + LuftTestDate(fields));

    // Memos that print one field as it stands.
    static const std::pair<const char *, const char *> copies[] = {
        {"Memo9", "EditBetreiberBezeichnung"},
        {"Memo10", "EditBetreiberStrasse"},
        {"Memo12", "EditBetreiberTelefon"},
        {"Memo54", "EditBetreiberAnscprechpartner"},
        {"Memo14", "EditStandortBezeichnung"},
        {"Memo15", "EditStandortStrasse"},
        {"Memo17", "EditStandortTelefon"},
        {"Memo155", "EditStandortAnsprechpartner"},
        {"Memo19", "EditAuftragsArt"},
        {"Memo21", "EditAuftragsnummer"},
        {"Memo30", "EditHaltungsbezeichnung"},
        {"Memo32", "EditAnfangsbezeichnung"},
        {"Memo39", "EditEndbezeichnung"},
        {"Memo97", "EditLänge"},
        {"Memo41", "EditNennweite"},
        {"Memo37", "EditBaujahr"},
        {"Memo34", "EditLufttemperatur"},
        {"Memo101", "EditLuftdruck"},
        {"Memo107", "ComboGrundwasser"},
        {"Memo35", "ComboMaterial"},
        {"Memo43", "EditLage"},
        {"Memo95", "ComboKanalart"},
        {"Memo105", "EditSonstiges"},
        {"Memo45", "EditPrüfdruckSOLL"},
        {"Memo48", "EditToleranzZulässig"},
        {"Memo52", "EditBeruhigungszeitSOLL"},
        {"Memo50", "EditPrüfzeitSOLL"},
        {"Memo78", "EditBemerkung"},
        {"Memo85", "EditAnwesendePersonen"},
    };
    // A field that needs composing or formatting, such as a date or a postcode with its town, does
    // not belong in this table, because the text is copied unchanged.
    for (const auto &[memo, field] : copies)
        put(report, memo, text(field));
    ProtocolTexts::writeCompany(report, company);
    // Postcode and town of the client and the site.
    static const std::array<const char *, 3> towns[] = {
        {"Memo11", "EditBetreiberPLZ", "EditBetreiberOrt"},
        {"Memo16", "EditStandortPLZ", "EditStandortOrt"},
    };
    // The three names are unpacked by position: memo, postcode, town. Swapping two of them still
    // compiles.
    for (const auto &[memo, postcode, town] : towns)
        put(report, memo, ProtocolTexts::place(text(postcode), text(town)));
    put(report, "Memo23", dateText(fields, QStringLiteral("EditAuftragsDatum")));

    // The length field takes as many characters as a line edit holds: what its cell cannot show even
    // in a small type is left out here, once, rather than laid out on every page that prints it.
    if (ReportObject *length = report.object(QStringLiteral("Memo97")))
        ReportRenderer::fitToFrame(*length, 5.0);
    FillAirRunValues(report, run);

    // The name comes from the window's field, the text after it from the run, so both must belong
    // to the same tester.
    put(report, "Memo80", text("ComboPrüfer") + QLatin1Char(' ') + run.testerType);
    // The probe's details are asked for with the "HauptForm." prefix, unlike the bare names used
    // above.
    ProtocolTexts::writeDeviceLine(report, ProtocolTexts::deviceLine(text("HauptForm.SondeLuftHersteller"),
                                                                     text("HauptForm.SondeLuftTYP"),
                                                                     text("HauptForm.SondeLuftKalibriert")));
    put(report, "Memo194", ProtocolTexts::versionLine(run.programVersion));
}

void FillLuftReport(ReportTemplate &report, const RecordFieldSource &fields, const LuftReportRun &run,
                    const TCompany &company)
{
    // Must come first: Memo194, copied at the end for page 2, is written in here.
    FillAirReportCommon(report, fields, run, company);
    auto text = [&fields](const char *field) { return fields.text(QString::fromUtf8(field)); };
    putField(report, "Memo26", fields, "EditObjektart");

    // This one flag settles the standard's line, three captions and the sign of the loss, which
    // have to stay in step.
    const bool vacuum = isVacuum(fields);
    const QString standard = text("ComboPrüfnorm");
    put(report, "Memo113", vacuum ? standard + QStringLiteral(" - ") + text("Combo_ArtderPruefung") : standard);
    // The kind of test counts under a vacuum standard alone, so a shaft still selected there does
    // not turn the caption to height in a pressure test. The value beside it comes from
    // "EditLänge" in both cases.
    const bool shaft = vacuum && fields.itemIndex(QStringLiteral("Combo_ArtderPruefung")) == TLuftPruefnorm::ArtSchacht;
    report.setText(QStringLiteral("Memo96"), shaft ? QStringLiteral("Höhe (m):") : QStringLiteral("Länge (m):"));
    report.setText(QStringLiteral("Memo47"),
                   vacuum ? QStringLiteral("zul. Druckzunahme (mbar):") : QStringLiteral("zul. Druckabfall (mbar):"));
    // The caption names the direction, so the number beside it is turned to match: a vacuum run
    // with a loss of -1.5 prints an increase of 1.5, while a pressure run prints its loss
    // unchanged.
    report.setText(QStringLiteral("Memo74"), vacuum ? QStringLiteral("gemessene Druckzunahme (mbar):")
                                                    : QStringLiteral("gemessener Druckabfall (mbar):"));
    // 0 - x would print a vacuum test without loss as "-0".
    FillLuftLoss(report, vacuum && run.pressureLoss != 0.0 ? -run.pressureLoss : run.pressureLoss);

    // Page 2: the photos' annex.
    put(report, "Memo87", ProtocolTexts::numberLine(fields, 0));
    put(report, "Memo88", QStringLiteral("Prüfdatum: ") + LuftTestDate(fields));
    putField(report, "Memo129", fields, "EditBemerkungFoto1");
    putField(report, "Memo130", fields, "EditBemerkungFoto2");
    putField(report, "Memo131", fields, "EditBemerkungFoto3");
    putField(report, "Memo132", fields, "EditBemerkungFoto4");
    // Reads back the version line already in the report, so both pages show the same one.
    put(report, "Memo28", report.text(QStringLiteral("Memo194")));
}

// The order of the name parts is fixed: section name if that option is on, then test number, date,
// standard and client.
ProtocolPdfRequest LuftReportPdfRequest(const RecordFieldSource &fields, const TSettingsOptions &options,
                                        const QString &protocolFolder)
{
    ProtocolPdfRequest request;
    request.protocolFolder = protocolFolder;
    const QString order = fields.text(QStringLiteral("EditAuftragsnummer"));
    // Without an order number no subfolder is requested, even with the option on.
    if (options.ProtocolPerOrderFolder && !order.isEmpty())
        request.orderSubfolder = order;
    if (options.PdfNamePrefixedWithObject)
        request.nameParts << fields.text(QStringLiteral("EditHaltungsbezeichnung"));
    request.nameParts << fields.text(QStringLiteral("EditPrüfnummer")) << LuftTestDate(fields)
                      << fields.text(QStringLiteral("ComboPrüfnorm"))
                      << fields.text(QStringLiteral("EditBetreiberBezeichnung"));
    return request;
}

// Replaces a single caption; other roles get the shared wording, so a new role needs no change
// here.
QString LuftMarkCaption(ChartMarkRole role)
{
    // The air window fills its vessel first, so its recording start is the filling.
    return role == ChartMarkRole::RecordingStart ? QStringLiteral("Befüllung:") : ChartTexts::markCaption(role);
}
