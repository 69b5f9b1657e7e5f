#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// What a run engine hands the window after each step: the state of every control it drives
// (keyed by the control's name) and the one-shot actions the window performs in order.

// Design: the control's own colour, as the window was built (a panel without a fill of its own).
enum class RunColour { Red, Green, Lime, Blue, Design };

// The driven properties of one control; an unset property is the window's own.
struct ControlView {
    std::optional<QString> text;     // caption or text
    std::optional<RunColour> colour; // font colour of labels, background of panels
    std::optional<bool> enabled;
    std::optional<bool> visible;

    bool operator==(const ControlView &) const = default;
};

using RunView = QHash<QString, ControlView>;

enum class RunActionKind {
    Message,             // a message box with OK, `text`
    ErrorMessage,        // an error box with OK, `text`; the run has stopped
    AskAbort,            // the abort question (Ja, Nein, Abbrechen); the answer goes to answerAbort()
    InflowDialog,        // the inflow dialog with its status text `text`; its buttons call applyInflowVerdict()
    RefillPrompt,        // the refill prompt, shown without waiting, with its text `text`
    Sound,               // play the sound file `text` asynchronously
    ShowPage,            // show the page `text`
    CloseWindow,         // close the test window (TestRun.CloseAllowed is set)
    RunTimer,            // the run timer on or off (`on`)
    AlarmTimer,          // the over-range alarm timer on or off
    PollingTimer,        // the main window's polling timer on or off
    ClearCharts,         // the charts of the run are emptied (done through the chart sink as well)
    BoxRequest,          // send `text` to the measuring box
    DosingCommand,       // write `text` to the dosing device
    ForwardReading,      // `text` to the floating display (with " mbar") and over Bluetooth
    BluetoothReading,    // `text` over Bluetooth alone (a run without the floating display)
    DebugLine,           // `text` into the debug window's first label
    EnableWaterAddition, // the water-addition field of probe `probe`
    OpenDialog,          // open the window whose instance name is `text` modally
};

struct RunAction {
    RunActionKind kind;
    QString text;
    bool on = false;
    int probe = 0;

    bool operator==(const RunAction &) const = default;
};

struct RunOutcome {
    RunView view;
    QList<RunAction> actions;
};
