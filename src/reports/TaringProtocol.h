#pragma once

#include "common/SettingsOptions.h"

#include <QString>
#include <optional>

class ReportTemplate;

// The float-taring protocol TarierungProtokoll, filled from the values of a taring as the window
// shows them at its save (or as a stored Tarierung row holds them) and the company its caller
// hands over.
struct TaringProtocolValues {
    QString testNumber;
    QString testDate; // short date form
    QString orderType, orderNumber, orderDate;
    QString clientName, clientStreet, clientPostcode, clientTown, clientPhone;
    QString siteName, siteStreet, sitePostcode, siteTown, sitePhone;
    // The float separator.
    QString designation, maker, approvalMark, installationSite, components, materials, year, other, visualCheck,
        densityClass;
    // The taring's result.
    QString temperature, weight, volume, density, verdict;
    QString testerName;
    // The taring's own protocol names the tester with the qualification; a stored taring's
    // protocol names the tester alone.
    std::optional<QString> testerType;
    // A stored taring keeps no probe maker: its test device names type and calibration only.
    std::optional<QString> probeMaker;
    QString probeType, probeCalibratedUntil;
    QString programVersion;
};

// Writes every memo of a fresh TarierungProtokoll.
void FillTarierungProtokoll(ReportTemplate &report, const TaringProtocolValues &values, const TCompany &company);
