#pragma once

#include "instruments/PollerView.h"
#include "instruments/ProbeCatalogue.h"

#include <QMap>
#include <QString>
#include <functional>

class AirDevices;
class BoxLink;
class DosingDevice;
class KellerBus;
class ValueForwarder;

// The catalogue data of the connected air device, read by the air test and the archive.
struct AirDeviceCatalogueData {
    QString LuftSondeSN;
    QString SondeLuftHersteller;
    QString SondeLuftTYP;
    QString SondeLuftKalibriert;
    bool KalibrierungAbgelaufenLuft = false;
};

// The polling timer's tick: while a device is connected (DeviceLink.DeviceConnected) it reads that
// device and shows the live value, otherwise it searches for one in the order that the data
// transfer mode and the air device setting allow. It writes DeviceLink, ProbeInfo and the windows
// through the view.
//
// A tick never runs inside another (the bus lets the user interface breathe between exchanges);
// a tick that comes while one runs is dropped, so ticks do not pile up behind a slow exchange.
class DevicePoller {
public:
    struct Devices {
        KellerBus *bus = nullptr;
        DosingDevice *dosing = nullptr;
        AirDevices *air = nullptr;
        BoxLink *box = nullptr;
        ValueForwarder *forwarder = nullptr;
        const ProbeCatalogue *catalogue = nullptr; // none: every device counts as not listed
    };
    using NameSpace = std::function<QMap<QString, QString>()>;

    // `nameSpace` lists the serial ports as the serial name space does (the default).
    DevicePoller(PollerView &view, Devices devices, NameSpace nameSpace = {});

    void tick();
    bool inTick() const { return m_inTick; }

    // Baud rate of the probe bus, and the outputs of its initialisation call.
    int f_com_speed = 9600;
    quint8 f_class = 0, f_group = 0, f_year = 0, f_week = 0;

    AirDeviceCatalogueData AirCatalogue;

    // For the links of the other devices, which report through the same labels and catalogue.
    void showStatus(DeviceStatus status, const QString &serial = {});
    void lookUpDosingDevice(const QString &serialNumber);
    void lookUpAirDeviceByType(const QString &type);
    void lookUpAirDeviceBySerial(const QString &serialNumber);

    // The probe bus discovery on port "COMn"; true when address 1 answered.
    bool discoverProbes(int portNumber);
    // Catalogue data of every discovered probe with a serial number; marks them present.
    void lookUpProbes();

    static const QString NoValue; // "-,- mbar"

private:
    void readSteps();
    void searchSteps();
    void readAirCase();
    void readBox();
    void readSerialAirDevice();
    void readProbes();
    void readRadioDevice();
    bool serialSearch(); // false: the tick ends here
    void converterBranch(const QMap<QString, QString> &entries, bool &endTick);
    void serialAirDeviceBranch(const QString &portName);
    void nothingFoundBranch();
    void radioConnection();
    void boxStatus();

    void showValue(const QString &heading, const QString &text, bool floating, bool forward);
    void showNoValue(bool floating);
    void hideProbeBoxes();
    void applyAirEntry(const std::optional<CatalogueEntry> &entry);
    std::optional<CatalogueEntry> lookUp(bool bySerial, const QString &value);
    void report(const QString &text);
    void reportConverterGone();

    PollerView &m_view;
    Devices m_devices;
    NameSpace m_nameSpace;
    bool m_inTick = false;
    QString m_lastReported;
    int m_lostPort = 0; // the port whose converter went away, until a probe answers again
};
