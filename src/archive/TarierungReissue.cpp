#include "archive/TarierungReissue.h"

#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "reports/TaringProtocolOutput.h"
#include "testrun/FloatTaring.h"

TarierungReissue::TarierungReissue()
    // The float taring belongs to the separator window.
    : StoredTestLoader(Kind{QStringLiteral("Tarierung"), QStringLiteral("TarierungID"), &ArchiveEdit.ArchiveEditGI,
                            &taringStoredFields})
{
}

bool TarierungReissue::offers(ArchiveUse use) const
{
    return use == ArchiveUse::Reissue;
}

void TarierungReissue::transferColumns(const StoredRecord &r, ArchiveUse)
{
    TaringProtocolValues &v = m_values;
    v = {};
    const std::pair<QString *, const char *> columns[] = {
        {&v.testNumber, "Prufnummer"},
        {&v.testDate, "PrufDatum"},
        {&v.orderType, "Auftragsart"},
        {&v.orderNumber, "Auftragsnummer"},
        {&v.orderDate, "Auftragsdatum"},
        {&v.siteName, "AuftragsortBezeichnung"},
        {&v.siteStreet, "AuftragsortStrasse"},
        {&v.sitePostcode, "AuftragsortPLZ"},
        {&v.siteTown, "AuftragsortOrt"},
        {&v.sitePhone, "AuftragsortTel"},
        {&v.designation, "Bezeichnung"},
        {&v.maker, "Hersteller"},
        {&v.approvalMark, "Pruefzeichen"},
        {&v.installationSite, "Einbaustelle"},
        {&v.components, "Komponenten"},
        {&v.materials, "Werkstoffe"},
        {&v.year, "Baujahr"},
        {&v.other, "Sonstiges"},
        {&v.visualCheck, "Sichtpruefung"},
        {&v.densityClass, "Dichteklasse"},
        {&v.temperature, "Sensor_Temperatur"},
        {&v.weight, "Gewicht_Schwimmer"},
        {&v.volume, "Volumen_Schwimmer"},
        {&v.density, "Dichte_Schwimmer"},
        {&v.verdict, "Ergebnis"},
        {&v.testerName, "Prufer"},
        {&v.probeType, "SondeTYP"},
        {&v.probeCalibratedUntil, "SondeKalibriertBis"},
    };
    for (const auto &[target, column] : columns)
        *target = r.text(QString::fromUtf8(column));
    // The taring's protocol gave its density with two decimals.
    v.density = FloatTaring::storedDensityTwoDecimalsText(v.density, v.weight, v.volume);
    v.programVersion = AppSettings.ProgramVersionText;
}

void TarierungReissue::setClient(const QStringList &fields)
{
    m_values.clientName = fields.value(0);
    m_values.clientStreet = fields.value(1);
    m_values.clientPostcode = fields.value(2);
    m_values.clientTown = fields.value(3);
    m_values.clientPhone = fields.value(5);
}

bool TarierungReissue::buildProtocol(const StoredRecord &)
{
    return IssueTarierungProtokoll(m_values, ProtocolCompany::fromSettings());
}
