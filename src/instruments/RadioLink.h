#pragma once

#include "common/Lookups.h"
#include "instruments/PollerView.h"
#include "instruments/RadioLibrary.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The radio air device KTV03 through its library: the radio part of the start message, the search,
// the connection and the data reads.
class RadioLink {
public:
    struct Hooks {
        std::function<void(DeviceStatus)> showStatus;
        std::function<void()> stopPolling;
    };

    // The pressure's position among the ";" fields of a data reply.
    static constexpr int PressureField = 25;

    explicit RadioLink(std::unique_ptr<RadioLibrary> library);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    RadioLibrary &library() { return *m_library; }

    // The start message's radio part: initialise the library, search, and take the first device's
    // serial number and address into DeviceLink. The caller enables the polling afterwards.
    void WMStartup();
    QString KTV03Search();
    QString KTV03GetData();
    // True when the library connected the device at `address`.
    bool connect(const QString &address);
    // Field 25 of a data reply; nothing for an empty or short reply.
    std::optional<QString> pressureField();
    // Shut-down while connected.
    void disconnect();
    void deInit();

    QList<TDataStructure> KTV03Devices;

    static QString Utf8BufToStr(const char *buffer);
    // Every two hexadecimal digits become one 8-bit character, up to the first pair that is not
    // hexadecimal. Throws std::invalid_argument for an odd length.
    static QString HexToStr(const QString &hex);
    // Cuts the fields of a search reply off its front (see the data structure's order).
    static TDataStructure parseSearchItem(QString item);

private:
    std::unique_ptr<RadioLibrary> m_library;
    Hooks m_hooks;
};
