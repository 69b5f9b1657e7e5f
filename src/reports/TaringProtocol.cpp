/*
 * Fills the float-taring protocol from a plain struct of texts, each written into the template
 * memo of the name given here. The values arrive already formatted, so nothing is computed or
 * checked; two optional ones choose between two wordings of the tester and of the test device. The
 * shrinking of the addresses stands last, after the texts it has to fit are in place.
 */
#include "reports/TaringProtocol.h"

#include "reports/ProtocolTexts.h"
#include "reports/ReportTemplate.h"

#include <utility>

using ProtocolTexts::place;

void FillTarierungProtokoll(ReportTemplate &report, const TaringProtocolValues &values, const TCompany &company)
{
    report.setPlainText(QStringLiteral("Memo1"), QStringLiteral("Protokollnummer: ") + values.testNumber);
    report.setPlainText(QStringLiteral("Memo2"), QStringLiteral("Prüfdatum: ") + values.testDate);
    ProtocolTexts::writeCompany(report, company);
    // An absent testerType and an empty one differ: without a value the tester's name stands
    // alone, with an empty one the " / " still prints after it.
    const std::pair<const char *, QString> memos[] = {
        {"Memo9", values.clientName},
        {"Memo10", values.clientStreet},
        {"Memo12", values.clientPhone},
        {"Memo11", place(values.clientPostcode, values.clientTown)},
        {"Memo14", values.siteName},
        {"Memo15", values.siteStreet},
        {"Memo17", values.sitePhone},
        {"Memo16", place(values.sitePostcode, values.siteTown)},
        {"Memo19", values.orderType},
        {"Memo21", values.orderNumber},
        {"Memo23", values.orderDate},
        {"Memo26", values.designation},
        {"Memo30", values.maker},
        {"Memo32", values.approvalMark},
        {"Memo39", values.installationSite},
        {"Memo35", values.components},
        {"Memo43", values.materials},
        {"Memo95", values.year},
        {"Memo105", values.other},
        {"Memo34", values.visualCheck},
        {"Memo128", values.densityClass},
        {"Memo61", values.temperature},
        {"Memo57", values.weight},
        {"Memo100", values.volume},
        {"Memo63", values.density},
        {"Memo76", values.verdict},
        {"Memo80",
         values.testerType ? values.testerName + QStringLiteral(" / ") + *values.testerType : values.testerName},
        {"Memo194", ProtocolTexts::versionLine(values.programVersion)},
    };
    for (const auto &[memo, text] : memos)
        report.setPlainText(QString::fromLatin1(memo), text);
    // Without a probe maker the line is put together here and starts with the probe type.
    ProtocolTexts::writeDeviceLine(
        report, values.probeMaker
                    ? ProtocolTexts::deviceLine(*values.probeMaker, values.probeType, values.probeCalibratedUntil)
                    : values.probeType + QStringLiteral(" / Kalibriert bis: ") + values.probeCalibratedUntil);
    ProtocolTexts::shrinkAddresses(report);
}
