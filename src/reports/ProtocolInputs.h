#pragma once

#include "common/OneBased.h"
#include "common/SettingsOptions.h"
#include "testrun/ChartModel.h"

#include <QByteArray>
#include <QImage>
#include <functional>
#include <optional>

// What a protocol builder is handed besides the test's fields: the company and its logo, the
// chart and the photos. At the end of a test the window hands over its run chart and its photo
// slots; for a stored test the caller hands over the rebuilt chart and the stored photos.

// The company a protocol names as "Auftragnehmer", and the logo printed beside it.
struct ProtocolCompany : TCompany {
    QImage logo; // null: the logo frame stays empty

    // As the settings window shows them now, the logo only when "Verwende Logo:" is "Ja".
    static ProtocolCompany fromSettings() { return {SettingsOptions.Company, SettingsOptions.protocolLogo()}; }
};

// A photo of a protocol: the bytes of the chosen or stored JPEG, decoded at the size it prints,
// or a picture decoded already. Neither: its frame stays empty.
struct ProtocolPhoto {
    QByteArray bytes;
    QImage image;

    bool isEmpty() const { return bytes.isEmpty() && image.isNull(); }
};

// The pictures of one protocol.
struct ProtocolPictures {
    std::optional<ChartData> chart;    // none: the chart frame stays empty
    bool probeChart = false;           // the chart of one probe of a multi-probe run (drawn at full size)
    OneBased<ProtocolPhoto, 4> photos; // photos 1..4
};

// The pictures of the protocol of probe n (1..4) of a multi-probe run.
using ProbePictures = std::function<ProtocolPictures(int probe)>;
