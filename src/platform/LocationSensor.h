#pragma once

#include <QObject>

class QGeoPositionInfoSource;

// The location sensor of a tablet. switchOn() fails when the system offers no position
// source; tests derive from it to play a sensor.
class LocationSensor : public QObject {
    Q_OBJECT
public:
    explicit LocationSensor(QObject *parent = nullptr);
    ~LocationSensor() override;

    virtual bool switchOn();
    virtual void switchOff();
    bool isActive() const { return m_active; }

signals:
    void locationChanged(double latitude, double longitude);
    // The sensor went away or refused access.
    void sensorRemoved();

protected:
    bool m_active = false;

private:
    QGeoPositionInfoSource *m_source = nullptr;
};
