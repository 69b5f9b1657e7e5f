#pragma once

#include "RecordingShell.h"
#include "ScriptedMessages.h"
#include "testrun/RunEngine.h"

#include <QMap>
#include <QString>

// What a run that ended hands the technician for one probe: the verdict its record stores and the
// verdict its protocol prints.
struct HandedVerdict {
    QString stored;  // `PrufungBestanden` of the probe's record
    QString printed;  // every verdict line of the probe's protocol, joined by '|'
    QString protocol; // the protocol's text
};

// The end page of a run window without the window: stores the run the program-wide records hold
// as FERTIG does (the record writer, into a main database made from the template in the data
// folder) and makes its protocols as the protocol button does (the protocol builder, into the
// protocol folder), then reads the stored verdict and the printed one back. Messages are answered
// and kept in `messages`.
class RunHandover {
public:
    explicit RunHandover(const QString &home);
    ~RunHandover();

    // Per probe of the run (1 alone for a single-probe run). The window's fields hold the texts the
    // run left on `endPage`; `standard` and `refilling` are the choices of its object pages.
    QMap<int, HandedVerdict> handOver(RunKind kind, const RunView &endPage, int standard = 0, bool refilling = false);

    ScriptedMessages messages;

private:
    RecordingShell m_shell;
};
