#pragma once

#include "instruments/ByteStream.h"
#include "instruments/PacketSplitter.h"
#include "instruments/PolledDevices.h"
#include "instruments/PollerView.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

// The serial port ComPort1 shared by the water-pressure dosing device QVLT01 and the air test case
// (only one of them is connected at a time), with its packet splitter ComDataPacket1.
//
// Port: 115200 baud, 8N1, no flow control. The devices send packets "#...$": the dosing device
// "pressure|volume" (mbar, ml, decimal points), the air test case "pressure". Commands are texts
// ending in "|". Once a device is connected, a timer reads the port and every whole packet goes to
// ComDataPacket1Packet. A port that vanishes (read or resource error), or a dosing device that has
// sent no packet for the silence limit, is closed at once, the loss is told once, and the device
// search resumes; while a test run measures with the device, the run tells the loss and resumes
// the search itself.
class DosingLink final : public DosingDevice {
public:
    // Opens a port by its name ("COM3", or a device path) at the given baud rate; nullptr on failure.
    using StreamOpener = std::function<std::unique_ptr<ByteStream>(const QString &portName, int baudRate)>;

    // What the link does to the windows beyond the polling tick's view.
    struct Hooks {
        std::function<void(DeviceStatus, const QString &serial)> showStatus;
        // Catalogue lookup of the dosing device by its serial number (probe group 1).
        std::function<void(const QString &serial)> lookUp;
        // ButtonQVLTFuellen and ButtonQVLTReset of the main and the water window.
        std::function<void(bool visible)> showButtons;
        // LabelISTDruck of the pre-fill dialog.
        std::function<void(const QString &text)> showPrefillPressure;
        // The polling timer at the given interval, running.
        std::function<void(int intervalMs)> startPolling;
        // Called while the hand-shake waits for an answer, so the window keeps breathing.
        std::function<void()> whileWaiting;
        // Whether a test run measures with the device now.
        std::function<bool()> runMeasuring;
    };

    static constexpr int BaudRate = 115200;
    // The pause after each hand-shake command.
    static constexpr int AnswerWaitMs = 40;
    // The hand-shake takes an answer as soon as it is complete, so a longer wait only costs time
    // where no device answers (a simulator on a loaded machine needs more than the device's pause).
    void setAnswerWaitMs(int ms) { m_answerWaitMs = ms; }
    // A connected dosing device sends its values several times a second; this long without a
    // packet it counts as gone.
    static constexpr int SilenceLimitMs = 5000;
    // The highest set point the air test case's converter takes (12 bits).
    static constexpr int MaxAirCaseSetpoint = 4095;

    DosingLink(PollerView &view, Hooks hooks, StreamOpener opener = {});
    ~DosingLink() override;

    // The dosing device's hand-shake on "COMn".
    Handshake handshake(int portNumber) override;

    // Button2Click, "Luftprüfkoffer verbinden": `choosePort` shows the port choice (which stores
    // AppSettings.AirCaseComPort). False when the port cannot be opened; the flags are then clear,
    // the user was told and the polling runs again.
    bool connectAirCase(const std::function<void()> &choosePort);

    bool isOpen() const;
    // Writes a command; false when the port is closed or refused it.
    bool send(const QByteArray &command);
    void close();

    // The fill and reset buttons of the main window, the water window and the pre-fill dialog.
    void ButtonQVLTFuellenMouseDown();
    void ButtonQVLTFuellenMouseUp();
    void ButtonQVLTResetClick();

    // "AG|AD" + set point + "|": the air test case fills to the set point of a test pressure. A set
    // point that is not a whole number from 0 to MaxAirCaseSetpoint is refused with a message, so no
    // text from the settings file reaches the line.
    bool sendAirCaseFilling(const QString &setpoint);
    bool sendAirCaseFilling(int setpoint);

    // The packet handler: `text` is what stood between "#" and "$".
    void ComDataPacket1Packet(const QString &text);

    // Reads what has arrived and hands every whole packet to the packet handler; called by the
    // link's timer, and by tests.
    void pump();

    // The device path of a port name: "COMn" is the serial name space's port n, anything else a
    // device path as it stands.
    static QString portPath(const QString &portName);

private:
    bool open(const QString &portName);
    // Waits up to `waitMs` for `maxChars` characters and takes at most that many; the rest stays
    // for the next read.
    QByteArray collect(int maxChars, int waitMs);
    void portLost();

    PollerView &m_view;
    Hooks m_hooks;
    StreamOpener m_opener;
    int m_answerWaitMs = AnswerWaitMs;
    std::unique_ptr<ByteStream> m_stream;
    PacketSplitter m_splitter;
    QByteArray m_pending;
    QTimer m_readTimer;
    bool m_inHandshake = false;
    quint32 m_lastPacketTick = 0;
};
