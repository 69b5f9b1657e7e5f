#include "platform/LocationSensor.h"

#include <QGeoPositionInfoSource>

LocationSensor::LocationSensor(QObject *parent)
    : QObject(parent)
{
}

LocationSensor::~LocationSensor() = default;

bool LocationSensor::switchOn()
{
    if (m_active)
        return true;
    if (!m_source) {
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
        if (!m_source)
            return false;
        // The system's position plugin loads even where no position service or device is
        // there; it then offers no method at all.
        if (m_source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods) {
            delete m_source;
            m_source = nullptr;
            return false;
        }
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            emit locationChanged(info.coordinate().latitude(), info.coordinate().longitude());
        });
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
            if (error == QGeoPositionInfoSource::AccessError || error == QGeoPositionInfoSource::ClosedError)
                emit sensorRemoved();
        });
    }
    m_source->startUpdates();
    m_active = true;
    return true;
}

void LocationSensor::switchOff()
{
    if (m_source)
        m_source->stopUpdates();
    m_active = false;
}
