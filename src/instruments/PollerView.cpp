#include "instruments/PollerView.h"

namespace {

const QString NotConnected = QStringLiteral("nicht verbunden ");

QList<StatusWrite> allLabels(const QString &text, StatusColour colour)
{
    QList<StatusWrite> writes;
    for (int i = 0; i < StatusLabelCount; ++i)
        writes.append({static_cast<StatusLabel>(i), text, colour});
    return writes;
}

// The air label of the main window and of the test windows.
QList<StatusWrite> airLabels(const QString &text, StatusColour colour)
{
    return {{StatusLabel::LuftSonde, text, colour}, {StatusLabel::LuftWindow, text, colour}};
}

// The air label of the main window and the Label4 of all four test windows.
QList<StatusWrite> airAndWindows(const QString &text, StatusColour colour)
{
    return {{StatusLabel::LuftSonde, text, colour},
            {StatusLabel::WasserWindow, text, colour},
            {StatusLabel::KKAWindow, text, colour},
            {StatusLabel::GIWindow, text, colour},
            {StatusLabel::LuftWindow, text, colour}};
}

// A water-side device: the water labels carry its text, the air and box labels say "not connected".
QList<StatusWrite> waterDevice(const QString &text)
{
    return {{StatusLabel::Wasser, text, StatusColour::Green},
            {StatusLabel::LuftSonde, NotConnected, StatusColour::Red},
            {StatusLabel::PeloBoxFunk, NotConnected, StatusColour::Red},
            {StatusLabel::WasserWindow, text, StatusColour::Green},
            {StatusLabel::KKAWindow, text, StatusColour::Green},
            {StatusLabel::GIWindow, text, StatusColour::Green},
            {StatusLabel::LuftWindow, NotConnected, StatusColour::Red}};
}

QList<StatusWrite> boxState(const QString &text)
{
    return {{StatusLabel::PeloBoxFunk, text, StatusColour::Green},
            {StatusLabel::WasserWindow, text, StatusColour::Green},
            {StatusLabel::LuftWindow, NotConnected, StatusColour::Red}};
}

} // namespace

QList<StatusWrite> statusWrites(DeviceStatus status, const QString &serial)
{
    switch (status) {
    case DeviceStatus::AirCase:
        return airLabels(QStringLiteral("Luft Koffer "), StatusColour::Green);
    case DeviceStatus::AirDeviceConnected:
        return airLabels(QStringLiteral("verbunden "), StatusColour::Green);
    case DeviceStatus::NothingFound:
    case DeviceStatus::BoxNotConnected:
        return allLabels(NotConnected, StatusColour::Red);
    case DeviceStatus::DosingCalibrated:
        return {{StatusLabel::Wasser, QStringLiteral("kalibriert.. "), StatusColour::Kept}};
    case DeviceStatus::DosingCalibrationRefused:
        return {{StatusLabel::Wasser, QStringLiteral("Kalibrierfehler "), StatusColour::Kept}};
    case DeviceStatus::DosingConnected:
        return waterDevice(QStringLiteral("SN#") + serial + QLatin1Char(' '));
    case DeviceStatus::ProbeBusAnswers:
        return waterDevice(QStringLiteral("Konverter OK "));
    case DeviceStatus::ProbeSerialRead: {
        const QString text = QStringLiteral("OK! SN#") + serial + QLatin1Char(' ');
        return {{StatusLabel::Wasser, text, StatusColour::Green},
                {StatusLabel::WasserWindow, text, StatusColour::Green},
                {StatusLabel::KKAWindow, text, StatusColour::Green},
                {StatusLabel::GIWindow, text, StatusColour::Green}};
    }
    case DeviceStatus::RadioSearchStarted: {
        QList<StatusWrite> writes = airAndWindows(QStringLiteral("suche KTV03... "), StatusColour::BrightGreen);
        writes.prepend({StatusLabel::Wasser, NotConnected, StatusColour::Kept});
        writes.append({StatusLabel::PeloBoxFunk, NotConnected, StatusColour::Kept});
        return writes;
    }
    case DeviceStatus::RadioNotFound:
        return airAndWindows(QStringLiteral("nicht gefunden "), StatusColour::Red);
    case DeviceStatus::RadioConnecting:
        return airAndWindows(QStringLiteral("verbinde... "), StatusColour::Green);
    case DeviceStatus::RadioConnected:
        return airAndWindows(QStringLiteral("verbunden "), StatusColour::Green);
    case DeviceStatus::RadioConnectFailed:
        return airAndWindows(QStringLiteral("Verb. fehlgeschl. "), StatusColour::Red);
    case DeviceStatus::BoxConnected:
        return boxState(QStringLiteral("WiFi "));
    case DeviceStatus::BoxLogging:
        return boxState(QStringLiteral("Logger aktiv "));
    }
    return {};
}
