/*
 * Fills the three-page water test protocol from two sources: the window's controls, read by name
 * through RecordFieldSource, and the computed values and settings in the context. A filler serves
 * one protocol: its constructor derives from the probe number which array slot and which control
 * names apply, and the page methods then write memo by memo. A size that cannot be parsed does not
 * stop the filling; its message is kept and makes the result false at the end. The PDF requests
 * are built separately and need no filled report.
 */
#include "reports/WasserReport.h"

#include "common/TextForms.h"
#include "reports/ProtocolTexts.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"
#include "testrun/RecordFieldSource.h"

namespace {

// Printed where a value does not apply to this protocol.
const QString Dash = QStringLiteral("-");
constexpr double MinimumFontSize = 5.0; // points
const QString TestNumber = QStringLiteral("EditPrüfnummer");

// Which protocol is being filled: the single-probe one (probe 0) or that of one probe of a
// multi-probe run. The object of probe n is read from the controls with n appended (object 1
// from the plain names); the end page of a multi-probe run numbers every probe.
class WasserFiller {
public:
    // Probe 0 and probe 1 both give slot 1 and an empty suffix; probe 3 gives slot 3 and suffix
    // "3", so its object is read from "EditObjektart3". Report, fields and context are held by
    // reference and must outlive the filler.
    WasserFiller(ReportTemplate &report, const RecordFieldSource &fields, const WasserReportContext &context, int probe)
        : m_report(report)
        , m_fields(fields)
        , m_context(context)
        , m_probe(probe)
        , m_slot(probe == 0 ? 1 : probe)
        , m_suffix(probe > 1 ? QString::number(probe) : QString())
    {
    }

    // Meant for one call per filler, as m_error is not reset. On false the report has still been
    // filled to the end, with blanks where a size could not be read, so the caller has to go by
    // the result and not by the look of the report.
    bool fill(QString *error)
    {
        pageOneHead();
        pageOneObject();
        pageOneResult();
        pageTwo();
        pageThree();
        // Free texts and the short value frames shrink into their frames, down to a size still
        // legible, so that nothing a technician typed is cut off the protocol.
        for (const char *memo :
             {"Memo4", "Memo9", "Memo14", "Memo30", "Memo113", "Memo78", "Memo80", "Memo85", "Memo129", "Memo130",
              "Memo131", "Memo132", "Memo26", "Memo32", "Memo39", "Memo43", "Memo55", "Memo95", "Memo105"})
            if (ReportObject *object = m_report.object(QString::fromLatin1(memo)))
                ReportRenderer::shrinkToFit(*object, MinimumFontSize);
        // A null `error` is allowed; on success the caller's string is left as it was.
        if (!m_error.isEmpty() && error)
            *error = m_error;
        return m_error.isEmpty();
    }

private:
    void set(const QString &memo, const QString &text) { m_report.setPlainText(memo, text); }
    QString text(const QString &control) const { return m_fields.text(control); }
    // A control of this protocol's object.
    QString object(const QString &control) const { return text(control + m_suffix); }
    // Slot and suffix are the same for the single protocol and for the first probe's, so m_probe
    // alone tells the two apart.
    bool single() const { return m_probe == 0; }

    // A size in millimetres as a whole number. Only sizes that print are read, and a text that
    // is not a number stops the protocol with the parser's message.
    QString whole(const QString &control)
    {
        const QString typed = object(control);
        const std::optional<double> value = TextForms::parseNumber(typed);
        if (!value) {
            // The first unreadable size is the one reported; later ones leave its message in
            // place.
            if (m_error.isEmpty())
                m_error = TextForms::invalidNumberMessage(typed);
            return QString();
        }
        // No decimals are printed: a value of 1000.4 gives "1000".
        return TextForms::formatFixed(*value, 0);
    }

    QString headNumber() const { return ProtocolTexts::numberLine(m_fields, m_probe); }
    QString headDate() const { return ProtocolTexts::dateLine(m_fields); }

    // Client, site and order are read by their plain names because all probes of a run share them;
    // only the number line depends on the probe.
    void pageOneHead()
    {
        set(QStringLiteral("Memo1"), headNumber());
        set(QStringLiteral("Memo2"), headDate());
        ProtocolTexts::writeCompany(m_report, m_context.company);
        set(QStringLiteral("Memo9"), text(QStringLiteral("EditBetreiberBezeichnung")));
        set(QStringLiteral("Memo10"), text(QStringLiteral("EditBetreiberStrasse")));
        set(QStringLiteral("Memo11"),
            ProtocolTexts::place(text(QStringLiteral("EditBetreiberPLZ")), text(QStringLiteral("EditBetreiberOrt"))));
        set(QStringLiteral("Memo12"), text(QStringLiteral("EditBetreiberTelefon")));
        set(QStringLiteral("Memo128"), text(QStringLiteral("EditBetreiberAnsprechpartner")));
        set(QStringLiteral("Memo14"), text(QStringLiteral("EditStandortBezeichnung")));
        set(QStringLiteral("Memo15"), text(QStringLiteral("EditStandortStrasse")));
        set(QStringLiteral("Memo16"),
            ProtocolTexts::place(text(QStringLiteral("EditStandortPLZ")), text(QStringLiteral("EditStandortOrt"))));
        set(QStringLiteral("Memo17"), text(QStringLiteral("EditStandortTelefon")));
        set(QStringLiteral("Memo155"), text(QStringLiteral("EditStandortAnsprechpartner")));
        set(QStringLiteral("Memo19"), text(QStringLiteral("EditAuftragsArt")));
        set(QStringLiteral("Memo21"), text(QStringLiteral("EditAuftragsnummer")));
        set(QStringLiteral("Memo23"), TextForms::formatDate(m_fields.date(QStringLiteral("EditAuftragsDatum"))));
    }

    // Two kinds of reading are mixed here. object() takes the entry of this probe's own object,
    // while text() takes one shared by the whole run: the start and end designation, the pipe
    // material and the test standard. Swapping one for the other goes unnoticed with probe 0 or 1,
    // where the suffix is empty, and shows only from probe 2 on. The planned test time is a
    // fraction of a day, so 1/48 becomes 1800 seconds before it is formatted.
    void pageOneObject()
    {
        set(QStringLiteral("Memo26"), object(QStringLiteral("EditObjektart")));
        set(QStringLiteral("Memo30"), object(QStringLiteral("EditHaltungsbezeichnung")));
        set(QStringLiteral("Memo32"), text(QStringLiteral("EditAnfangsbezeichnung")));
        set(QStringLiteral("Memo39"), text(QStringLiteral("EditEndbezeichnung")));
        set(QStringLiteral("Memo97"),
            m_context.totalPipeLength > 0.0 ? TextForms::formatShortest(m_context.totalPipeLength) : Dash);
        set(QStringLiteral("Memo41"), object(QStringLiteral("EditGesamtfläche")));
        set(QStringLiteral("Memo37"), object(QStringLiteral("EditBaujahr")));
        set(QStringLiteral("Memo34"), object(QStringLiteral("EditLufttemperatur")));
        set(QStringLiteral("Memo101"), object(QStringLiteral("EditLuftdruck")));
        set(QStringLiteral("Memo107"), object(QStringLiteral("ComboGrundwasser")));
        set(QStringLiteral("Memo35"), text(QStringLiteral("ComboMaterialRohre")));
        set(QStringLiteral("Memo43"), object(QStringLiteral("ComboMaterialSchacht")));
        set(QStringLiteral("Memo95"), object(QStringLiteral("EditLage")));
        set(QStringLiteral("Memo105"), object(QStringLiteral("ComboKanalart")));
        set(QStringLiteral("Memo55"), object(QStringLiteral("EditSonstiges")));
        set(QStringLiteral("Memo113"), text(QStringLiteral("ComboPrüfnorm")));
        set(QStringLiteral("Memo45"), object(QStringLiteral("EditZulässigerWasserVerlust")));
        set(QStringLiteral("Memo48"), object(QStringLiteral("ComboVorfüllzeit")));
        set(QStringLiteral("Memo52"),
            TextForms::formatMinutesSeconds(TextForms::dayFractionToSeconds(m_context.plannedTestTime)));
        set(QStringLiteral("Memo50"), object(QStringLiteral("EditPrüfoberfläche")));
    }

    void pageOneResult()
    {
        // The array is indexed by slot, counted from 1: a single test has its readings at index 1,
        // as the first probe of a multi-probe run does.
        const TProbeRun &run = m_context.probes[m_slot];
        set(QStringLiteral("Memo61"), run.TestStartMbar);
        set(QStringLiteral("Memo63"), run.TestEndMbar);
        set(QStringLiteral("Memo57"), run.TestStartTemperature);
        set(QStringLiteral("Memo70"), run.TestEndTemperature);
        // Not the same as m_suffix: for probe 1 this is "1" while the suffix is empty. The times,
        // loss, remark and persons of probe 1 therefore come from controls such as
        // "EditPrüfzeit1", but its added water from the plain "EditWasserzugabe" of the
        // multi-probe window.
        const QString n = QString::number(m_slot);
        if (single()) {
            set(QStringLiteral("Memo65"), text(QStringLiteral("EditBeruhigungszeitIST")));
            set(QStringLiteral("Memo67"), text(QStringLiteral("EditPrüfzeitIST")));
            set(QStringLiteral("Memo75"), text(QStringLiteral("EditWasserverlustIST")));
            set(QStringLiteral("Memo78"), text(QStringLiteral("EditBemerkung")));
            set(QStringLiteral("Memo85"), text(QStringLiteral("EditAnwesendePersonen")));
            set(QStringLiteral("Memo91"), text(QStringLiteral("WasserzugabeFORM.EditWasserzugabe")));
            // A single test takes its probe's maker, type and calibration from the context; a
            // probe of a multi-probe run has them looked up in the fields by its number.
            ProtocolTexts::writeDeviceLine(
                m_report,
                ProtocolTexts::deviceLine(m_context.probeMaker, m_context.probeType, m_context.probeCalibratedUntil));
        } else {
            set(QStringLiteral("Memo65"), text(QStringLiteral("EditBeruhigungszeit") + n));
            set(QStringLiteral("Memo67"), text(QStringLiteral("EditPrüfzeit") + n));
            set(QStringLiteral("Memo75"), text(QStringLiteral("EditWasserverlustIST") + n));
            set(QStringLiteral("Memo78"), text(QStringLiteral("EditAbschließendeBemerkung") + n));
            set(QStringLiteral("Memo85"), text(QStringLiteral("EditAnwesendePersonen") + n));
            set(QStringLiteral("Memo91"),
                text(QStringLiteral("WasserzugabeMehrSondenFORM.EditWasserzugabe") + m_suffix));
            ProtocolTexts::writeDeviceLine(m_report, ProtocolTexts::probeWindowDeviceLine(m_fields, m_probe));
        }
        // From here on both kinds of protocol are written alike. The abort flag in the verdict is
        // one for the whole context, whereas the pass flag belongs to this probe's slot.
        ProtocolTexts::writeGps(m_report, m_context.gpsChosen, m_context.gpsHorizontal, m_context.gpsVertical);
        set(QStringLiteral("Memo76"), ProtocolTexts::verdictLine(m_context.testAborted, run.TestPassed));
        set(QStringLiteral("Memo80"),
            text(QStringLiteral("ComboPrüfer")) + QStringLiteral(" / ") + m_context.testerType);
        set(QStringLiteral("Memo194"), ProtocolTexts::versionLine(m_context.programVersion));
    }

    void pageTwo()
    {
        set(QStringLiteral("Memo87"), headNumber());
        set(QStringLiteral("Memo88"), headDate());
        // The free-level vessel belongs to the single protocol alone: a multi-probe one prints
        // dashes here even when the context has it enabled.
        const bool freeLevel = single() && m_context.freeLevelEnabled;
        set(QStringLiteral("Memo123"), freeLevel ? text(QStringLiteral("ComboMessungFreispiegelbehälter")) : Dash);
        set(QStringLiteral("Memo125"), freeLevel ? text(QStringLiteral("EditDurchmesserFreispiegelBehälter")) : Dash);
        pipeRows();
        shaft();
        cone();
        rings();
        ProtocolTexts::writePhotoCaptions(m_report, m_fields, m_probe);
        set(QStringLiteral("Memo28"), ProtocolTexts::versionLine(m_context.programVersion));
    }

    // Prints up to three pipe types, one row each. The pipes are not tied to a probe, so a
    // multi-probe protocol gets dashes in all three rows.
    void pipeRows()
    {
        static const char *const memos[3][4] = {{"Memo93", "Memo114", "Memo117", "Memo133"},
                                                {"Memo109", "Memo115", "Memo118", "Memo134"},
                                                {"Memo110", "Memo116", "Memo119", "Memo135"}};
        // k counts from 1 as the control names and the context's pipes do, the memo table from 0:
        // k = 2 reads "EditNennweiteTyp2" and pipes[2] and writes memos[1], that is Memo109,
        // Memo115, Memo118 and Memo134.
        for (int k = 1; k <= 3; ++k) {
            const QString width = text(QStringLiteral("EditNennweiteTyp%1").arg(k));
            const QString length = text(QStringLiteral("EditLängeTyp%1").arg(k));
            const QString stacks = text(QStringLiteral("EditFallsträngeTyp%1").arg(k));
            // A row prints whole or not at all: with width and length entered but the stacks left
            // empty, all four columns show a dash, the wetted area included.
            const bool complete = single() && !width.isEmpty() && !length.isEmpty() && !stacks.isEmpty();
            const QString values[4] = {width, length, stacks, TextForms::formatFixed(m_context.pipes[k].WettedArea, 3)};
            for (int column = 0; column < 4; ++column)
                set(QString::fromLatin1(memos[k - 1][column]), complete ? values[column] : Dash);
        }
    }

    void shaft()
    {
        const bool enabled = m_context.shaftFormEnabled[m_slot];
        // Index 0 is the round shaft; every other index, a negative one too, counts as
        // rectangular. A disabled form is never rectangular, so its caption stays the diameter one
        // above the dash.
        const bool rectangular = enabled && m_fields.itemIndex(QStringLiteral("ComboForm") + m_suffix) != 0;
        set(QStringLiteral("Memo137"),
            rectangular ? QStringLiteral("Länge x Breite (mm)") : QStringLiteral("Durchmesser (mm):"));
        // Leaves before whole() is called, so that a leftover text in the controls of a disabled
        // form cannot make the protocol fail.
        if (!enabled) {
            for (const char *memo : {"Memo138", "Memo140", "Memo142", "Memo154", "Memo158"})
                set(QString::fromLatin1(memo), Dash);
            return;
        }
        // The diameter control also holds the first side of a rectangular shaft: 1000 in it and
        // 800 in the width control print as "1000 X 800".
        QString size = whole(QStringLiteral("EditSchachtDurchmesser"));
        if (rectangular)
            size += QStringLiteral(" X ") + whole(QStringLiteral("EditSchachtBreite"));
        // The areas are taken ready from the context and not worked out from the sizes printed
        // beside them, so the caller must have computed them for the same entries.
        const TShaftGeometry &geometry = m_context.shafts[m_slot];
        set(QStringLiteral("Memo138"), size);
        set(QStringLiteral("Memo140"), whole(QStringLiteral("EditSchachthöhe")));
        set(QStringLiteral("Memo142"), whole(QStringLiteral("EditSchachtEinstauhöhe")));
        set(QStringLiteral("Memo154"), TextForms::formatFixed(geometry.FloorArea, 3));
        set(QStringLiteral("Memo158"), TextForms::formatFixed(geometry.WallArea, 3));
    }

    void cone()
    {
        // Index 0 means that there is a cone. With any other index its sizes are not read, so
        // their texts need not be numbers.
        if (m_fields.itemIndex(QStringLiteral("ComboKonus") + m_suffix) != 0) {
            for (const char *memo : {"Memo148", "Memo146", "Memo152", "Memo160"})
                set(QString::fromLatin1(memo), Dash);
            return;
        }
        set(QStringLiteral("Memo148"), whole(QStringLiteral("EditKonusOben")));
        set(QStringLiteral("Memo146"), whole(QStringLiteral("EditKonusUnten")));
        set(QStringLiteral("Memo152"), whole(QStringLiteral("EditKonusHöhe")));
        set(QStringLiteral("Memo160"), TextForms::formatFixed(m_context.shafts[m_slot].ConeWallArea, 3));
    }

    void rings()
    {
        // The same rule as for the cone: index 0 means that rings are present, and only then are
        // their diameter and height parsed.
        if (m_fields.itemIndex(QStringLiteral("ComboAusgleichringe") + m_suffix) != 0) {
            for (const char *memo : {"Memo144", "Memo150", "Memo127"})
                set(QString::fromLatin1(memo), Dash);
            return;
        }
        set(QStringLiteral("Memo144"), whole(QStringLiteral("EditAusgleichringeDurchmesser")));
        set(QStringLiteral("Memo150"), whole(QStringLiteral("EditAusgleichringeHöhe")));
        set(QStringLiteral("Memo127"), TextForms::formatFixed(m_context.shafts[m_slot].RingWallArea, 3));
    }

    // The additional shafts and areas belong to the first object; the annex shows only when
    // they add wetted area.
    void pageThree()
    {
        // Slot 1 covers the single protocol and the first probe's, so probes 2 to 4 never show the
        // annex. The comparison is exact: any area other than 0.0, however small, shows it.
        const bool shown = m_slot == 1 && m_context.wettedAreaExtra != 0.0;
        // Set in both cases, so the page does not depend on how the template came. When it is
        // hidden, its memos and rows are left unfilled.
        m_report.setPageVisible(QStringLiteral("Page3"), shown);
        if (!shown)
            return;
        set(QStringLiteral("Memo163"), headNumber());
        set(QStringLiteral("Memo169"), headDate());
        set(QStringLiteral("Memo180"), TextForms::formatShortest(m_context.wettedAreaExtra));
        set(QStringLiteral("Memo182"), TextForms::formatShortest(m_context.testSurfaceExtra));
        m_report.setRows(QStringLiteral("MasterData1"), m_context.extraRows);
    }

    ReportTemplate &m_report;
    const RecordFieldSource &m_fields;
    const WasserReportContext &m_context;
    const int m_probe; // 0: single-probe protocol
    const int m_slot;  // the probe slot whose readings print
    // Appended by object() and to some full control names; empty for probe 0 and 1.
    const QString m_suffix;
    // The first message from whole(); empty as long as every size read was a number.
    QString m_error;
};

} // namespace

namespace WasserReport {

bool fill(ReportTemplate &report, const RecordFieldSource &fields, const WasserReportContext &context, QString *error)
{
    // 0 selects the single-probe protocol.
    return WasserFiller(report, fields, context, 0).fill(error);
}

bool fillProbe(ReportTemplate &report, const RecordFieldSource &fields, const WasserReportContext &context, int probe,
               QString *error)
{
    // The number also indexes the probe, shaft and form arrays of the context, so callers must
    // keep to the range themselves: Q_ASSERT checks nothing in a release build. A 0 would select
    // the single-probe protocol.
    Q_ASSERT(probe >= 1 && probe <= 4);
    return WasserFiller(report, fields, context, probe).fill(error);
}

ProtocolPdfRequest pdfRequest(const RecordFieldSource &fields, const WasserReportContext &context)
{
    ProtocolPdfRequest request;
    request.protocolFolder = context.protocolFolder;
    const QString order = fields.text(QStringLiteral("EditAuftragsnummer"));
    // Without an order number the file goes into the protocol folder itself, even when a folder
    // per order is set.
    if (context.protocolPerOrderFolder && !order.isEmpty())
        request.orderSubfolder = order;
    // The prefix goes in before the usual parts because their order in the list is the order in
    // the name: designation, kind of object, then the common parts.
    if (context.pdfNamePrefixedWithObject)
        request.nameParts << fields.text(QStringLiteral("EditHaltungsbezeichnung"))
                          << fields.text(QStringLiteral("EditObjektart"));
    request.nameParts << ProtocolTexts::pdfNameParts(fields, 0);
    return request;
}

// Sets only the folder and the probe's own name parts. The settings for order folders and for the
// object prefix are not consulted, so they have no effect on the PDF of a multi-probe run.
ProtocolPdfRequest probePdfRequest(const RecordFieldSource &fields, const WasserReportContext &context, int probe)
{
    ProtocolPdfRequest request;
    request.protocolFolder = context.protocolFolder;
    request.nameParts = ProtocolTexts::pdfNameParts(fields, probe);
    return request;
}

} // namespace WasserReport
