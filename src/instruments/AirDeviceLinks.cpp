#include "instruments/AirDeviceLinks.h"

#include "instruments/GmhProtocol.h"
#include "platform/SerialNameSpace.h"

namespace {

constexpr int GmhAddress = 1;

int pinned(const std::function<int()> &fixed, int port)
{
    const int index = fixed ? fixed() : 0;
    return index > 0 ? index : port;
}

} // namespace

AirDeviceLinks::AirDeviceLinks(std::unique_ptr<RadioLibrary> radio, GmhLink::StreamOpener gmhOpener,
                               Ktv02Link::StreamOpener ktv02Opener, NameSpace nameSpace)
    : Gmh(std::move(gmhOpener))
    , Ktv02(std::move(ktv02Opener))
    , Radio(std::move(radio))
    , m_nameSpace(nameSpace ? std::move(nameSpace) : NameSpace(SerialNameSpace::entries))
{
}

void AirDeviceLinks::startRadioLink()
{
    Radio.WMStartup();
}

bool AirDeviceLinks::openGmh(int portNumber)
{
    Gmh.GMH_OpenCom(pinned(fixedGmhPort, portNumber));
    qint16 priority = 0;
    double value = 0;
    qint32 integer = 0;
    if (Gmh.GMH_Transmit(GmhAddress, GmhProtocol::ReadValue, priority, value, integer) < 0) {
        Gmh.GMH_CloseCom();
        return false;
    }
    return true;
}

std::optional<GmhReading> AirDeviceLinks::readGmh()
{
    qint16 priority = 0;
    double value = 0;
    qint32 integer = 0;
    // The port stays open on a failed read; the next search opens it again.
    if (Gmh.GMH_Transmit(GmhAddress, GmhProtocol::ReadValue, priority, value, integer) < 0)
        return std::nullopt;
    const double reading = value;
    if (Gmh.GMH_Transmit(GmhAddress, GmhProtocol::ReadUnit, priority, value, integer) < 0)
        return GmhReading(reading, false);
    QString unit;
    Gmh.GMH_GetUnit(integer, unit); // every value is taken as mbar
    return GmhReading(reading);
}

void AirDeviceLinks::closeGmh()
{
    Gmh.GMH_CloseCom();
}

bool AirDeviceLinks::startKtv02(const QString &portName)
{
    const int port = pinned(fixedKtv02Port, SerialNameSpace::portNumber(portName));
    return Ktv02.start(QStringLiteral("COM%1").arg(port));
}

bool AirDeviceLinks::ktv02Present()
{
    if (!Ktv02.active())
        return false;
    if (!m_nameSpace().contains(SerialNameSpace::SiliconLabsConverter)) {
        Ktv02.stop();
        return false;
    }
    return true;
}

void AirDeviceLinks::stopKtv02()
{
    Ktv02.stop();
}

bool AirDeviceLinks::connectKtv03(const QString &address)
{
    return Radio.connect(address);
}

std::optional<QString> AirDeviceLinks::readKtv03()
{
    return Radio.pressureField();
}
