#include "instruments/DeviceStatusModel.h"

DeviceStatusModel::DeviceStatusModel(QObject *parent)
    : QObject(parent)
{
    reset();
}

void DeviceStatusModel::reset()
{
    // Until a device answers, the main window is still searching and the test windows have none.
    for (int i = 0; i < StatusLabelCount; ++i) {
        const auto label = static_cast<StatusLabel>(i);
        const bool mainWindow =
            label == StatusLabel::Wasser || label == StatusLabel::LuftSonde || label == StatusLabel::PeloBoxFunk;
        m_status[size_t(i)] = {mainWindow ? QStringLiteral("suche ...") : QStringLiteral("nicht verbunden"),
                               StatusColour::Kept};
    }
    m_mainDisplay.clear();
    m_probeChecked = {true, false, false, false};
}

void DeviceStatusModel::setStatus(StatusLabel label, const QString &text, StatusColour colour)
{
    Status &status = m_status[size_t(label)];
    status.text = text;
    if (colour != StatusColour::Kept)
        status.colour = colour;
    emit statusChanged(label, text, colour);
}

QString DeviceStatusModel::statusText(StatusLabel label) const
{
    return m_status[size_t(label)].text;
}

StatusColour DeviceStatusModel::statusColour(StatusLabel label) const
{
    return m_status[size_t(label)].colour;
}

void DeviceStatusModel::setHeading(const QString &text)
{
    emit headingChanged(text);
}

void DeviceStatusModel::setMainDisplay(const QString &text)
{
    m_mainDisplay = text;
    emit mainDisplayChanged(text);
}

void DeviceStatusModel::setProbeBoxChecked(int probe, bool checked)
{
    if (probe >= 1 && probe <= 4)
        m_probeChecked[size_t(probe - 1)] = checked;
}

bool DeviceStatusModel::probeBoxChecked(int probe) const
{
    return probe >= 1 && probe <= 4 && m_probeChecked[size_t(probe - 1)];
}

void DeviceStatusModel::setProbeBoxVisible(int probe, bool visible)
{
    emit probeBoxVisibilityChanged(probe, visible);
}

void DeviceStatusModel::setDosingButtonsVisible(bool visible)
{
    emit dosingButtonsVisibilityChanged(visible);
}

void DeviceStatusModel::setPrefillPressure(const QString &text)
{
    emit prefillPressureChanged(text);
}

void DeviceStatusModel::switchPolling(bool on)
{
    emit pollingSwitched(on);
}

void DeviceStatusModel::setPollingInterval(int milliseconds)
{
    emit pollingIntervalChanged(milliseconds);
}

DeviceStatusModel &deviceStatus()
{
    static DeviceStatusModel model;
    return model;
}
