#include "common/SharedState.h"

TAppSettings AppSettings;
TDeviceLinkState DeviceLink;
TLiveValues LiveValues;
TTestRunState TestRun;
TAirRunState AirRun;
bool AirRunFinished = false;
bool MuffenpruefungActive = false;
bool MuffenpackerWithCore = false;
TArchiveEditMode ArchiveEdit;
TReportState ReportState;
QString SelectedProtocolId;
TBoxLoggerImport BoxLogger;
TProbeInfo ProbeInfo;
TCustomerLookup CustomerLookup;
TTesterLookup TesterLookup;
TTarierungState Tarierung;
TSettingsOptions SettingsOptions;

OneBased<TShaftGeometry, 4> Shafts;
OneBased<TPipeGeometry, 3> Pipes;
OneBased<TKKAChamber, 4> KKAChambers;
double TotalPipeLength = 0.0;
double TankSurfaceArea = 0.0;
double AllowedLossRate = 0.0;
double BentzteFlaehceZusatz = 0.0;
double PruefOberflaecheZusatz = 0.0;
OneBased<double, 4> GITestHours;
OneBased<double, 4> GILossRate;
OneBased<double, 4> GIPlannedTestTime;
OneBased<OneBased<double, 3>, 4> GIOpeningArea;
OneBased<OneBased<double, 3>, 4> GIOpeningRadius;
double GIConeTopArea = 0.0;

void TAppSettings::reset() { *this = TAppSettings(); }
void TDeviceLinkState::reset() { *this = TDeviceLinkState(); }
void TLiveValues::reset() { *this = TLiveValues(); }
void TTestRunState::reset() { *this = TTestRunState(); }
void TAirRunState::reset() { *this = TAirRunState(); }
void TArchiveEditMode::reset() { *this = TArchiveEditMode(); }
void TReportState::reset() { *this = TReportState(); }
void TBoxLoggerImport::reset() { *this = TBoxLoggerImport(); }
void TProbeInfo::reset() { *this = TProbeInfo(); }
void TCustomerLookup::reset() { *this = TCustomerLookup(); }
void TTesterLookup::reset() { *this = TTesterLookup(); }
void TTarierungState::reset() { *this = TTarierungState(); }
void TSettingsOptions::reset() { *this = TSettingsOptions(); }

void resetDimensioning()
{
    Shafts = {};
    Pipes = {};
    KKAChambers = {};
    TotalPipeLength = 0.0;
    TankSurfaceArea = 0.0;
    AllowedLossRate = 0.0;
    BentzteFlaehceZusatz = 0.0;
    PruefOberflaecheZusatz = 0.0;
    GITestHours = {};
    GILossRate = {};
    GIPlannedTestTime = {};
    GIOpeningArea = {};
    GIOpeningRadius = {};
    GIConeTopArea = 0.0;
}

void resetSharedState()
{
    AppSettings.reset();
    DeviceLink.reset();
    LiveValues.reset();
    TestRun.reset();
    AirRun.reset();
    AirRunFinished = false;
    MuffenpruefungActive = false;
    MuffenpackerWithCore = false;
    ArchiveEdit.reset();
    ReportState.reset();
    SelectedProtocolId.clear();
    BoxLogger.reset();
    ProbeInfo.reset();
    CustomerLookup.reset();
    TesterLookup.reset();
    Tarierung.reset();
    SettingsOptions.reset();
    resetDimensioning();
}
