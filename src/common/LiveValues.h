#pragma once

#include "common/OneBased.h"

#include <QString>

// The latest values read from the devices, as text with the locale's decimal separator.
struct TLiveValues {
    OneBased<QString, 4> CurrentReading;     // mbar
    OneBased<QString, 4> CurrentTemperature; // °C
    QString AirSerialReading;
    QString RawReadingText;
    QString QVLTVolumeText; // litres
    QString GpsHorizontal;  // latitude
    QString GpsVertical;    // longitude

    void reset();
};

extern TLiveValues LiveValues;
