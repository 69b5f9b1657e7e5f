#pragma once

#include "common/OneBased.h"

#include <QString>

// The state of the device link: which device is connected and how.
struct TDeviceLinkState {
    // Data transfer mode (exactly one set once the main database was read).
    bool TransferModeBox = false;
    bool TransferModeUsb = false;
    bool TransferModeQVLT = false;

    // Chosen air device.
    bool AirDeviceKTV02 = false;
    bool AirDeviceKTV03 = false;

    // The polling timer's state: set, each tick reads the connected device; clear, it searches.
    bool DeviceConnected = false;
    bool ProbesConnected = false;
    bool BoxConnected = false;
    bool QVLTConnected = false;
    bool AirCaseConnected = false;
    bool AirSerialDeviceConnected = false;
    bool KTV03Connected = false;
    bool BoxLoggerActive = false; // the box records into its logger
    // The radio link was initialised at start; the serial search waits until the tick connects it.
    bool KTV03ConnectPending = false;
    bool QVLTFillHeld = false;

    int ProbeCount = 0; // 0..4
    OneBased<bool, 4> ProbePresent;
    OneBased<int, 4> ProbeSerialNumber;
    OneBased<double, 4> ProbeUpperLimitMbar;
    int SerialPortNumber = 0;
    int RadioDevicesFound = 0;
    QString QVLTSerialNumber;
    QString KTV03Serial;
    QString KTV03Address;

    void reset();
};

extern TDeviceLinkState DeviceLink;
