/*
 * Issues the float-taring protocol in one pass: a fresh template is filled, given its pictures,
 * checked for completeness and only then delivered; a missing or incomplete template ends the run
 * with false before any output.
 */
#include "reports/TaringProtocolOutput.h"

#include "common/AppSettings.h"
#include "reports/ProtocolPictures.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplate.h"

bool IssueTarierungProtokoll(const TaringProtocolValues &values, const ProtocolCompany &company)
{
    std::optional<ReportTemplate> report = FreshProtocolTemplate(QStringLiteral("TarierungProtokoll"));
    if (!report)
        return false;
    FillTarierungProtokoll(*report, values, company);
    PlaceProtocolPictures(*report, ReportFamily::Taring, {}, company.logo);
    if (!ProtocolTemplateComplete(*report))
        return false;
    ProtocolPdfRequest request;
    request.protocolFolder = AppSettings.ProtocolFolder;
    request.nameParts = {values.testNumber, values.testDate, QStringLiteral("Schwimmer-Tarierung"), values.clientName};
    // Every outcome other than Failed counts as delivered.
    return DeliverProtocol(*report, request, true) != ProtocolDelivery::Failed;
}
