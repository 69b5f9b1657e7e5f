#pragma once

#include "archive/StoredRecord.h"
#include "data/SQLAbfragen.h"
#include "reports/ProtocolInputs.h"
#include "reports/StoredRunChart.h"

#include <QStringList>
#include <array>

class QLineEdit;
class TJvProgressDialog;
class TTestWindowBase;

// What the archive does with a stored test it loads into the test window of its kind: reopens
// it there for viewing and correcting, or issues its protocol again from the hidden window.
enum class ArchiveUse { Reopen, Reissue };

// The frame of every kind's loader. run() loads the record SelectedProtocolId in the common
// order: progress at 0, the kind's archive-edit flag set, the window's photos emptied, the record
// read, its columns put into the window (the kind runs its handlers between them), the probe,
// the photos (progress 20 to 60), the client (80), the result panels, the chart, progress 90
// and 100; then the window opens modally or the protocol is built. A stored value that cannot
// be used ends the loading with its message; the window does not open then, no protocol is made,
// and the flag stays set as the fields filled so far stay filled.
//
// A re-issue puts no photo into the window's slots: the protocol takes the stored JPEG bytes
// (reissuePictures()), which print sharper than a slot's picture and need no decoding here.
class StoredTestLoader {
public:
    struct Kind {
        QString table;     // "WasserPrufung"
        QString keyColumn; // "WasserID"
        bool *archiveEdit = nullptr;
    };

    explicit StoredTestLoader(Kind kind)
        : m_kind(std::move(kind))
    {
    }
    virtual ~StoredTestLoader() = default;
    StoredTestLoader(const StoredTestLoader &) = delete;
    StoredTestLoader &operator=(const StoredTestLoader &) = delete;

    virtual bool offers(ArchiveUse use) const = 0;

    // Loads the record SelectedProtocolId for `use`, with `progress` as the archive's progress
    // dialog. Returns after the reopened window has been closed or the protocol was built; false
    // when the loading stopped.
    bool run(ArchiveUse use, TJvProgressDialog &progress);

protected:
    // The kind's own steps, in the order run() calls them.
    virtual void clearPhotos() = 0;
    virtual void transferColumns(const StoredRecord &record, ArchiveUse use) = 0;
    // `photo` decoded at the slot's size; `jpeg` the stored bytes, which a protocol of the
    // reopened window prints.
    virtual void showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg) = 0;
    // Name, street, postcode, town, contact, phone, e-mail: all empty for a client id that
    // matches no client.
    virtual void setClient(const QStringList &fields) = 0;
    // The result panels, and what the recalculation derives for the chart.
    virtual void fillPanels(const StoredRecord &record, ArchiveUse use) = 0;
    virtual void rebuildChart(const StoredRecord &record, ArchiveUse use) = 0;
    virtual void openWindow() = 0;
    // The protocol of the loaded record, built by the kind's builder; false when none was made
    // (the builder has said why). A StoredValueError it throws is shown as a loading error is.
    virtual bool buildProtocol(const StoredRecord &record) = 0;
    // What a kind does before anything is loaded; a StoredValueError ends the loading.
    virtual void beforeLoading(ArchiveUse use) { Q_UNUSED(use); }
    // The probe of the record; water-based kinds take loadProbeOfRecord().
    virtual void loadProbe(const StoredRecord &record) { loadProbeOfRecord(record); }

    // The probe of a water-based record (maker, type, calibration date) into ProbeInfo probe 1;
    // each empty column takes the value of the probe connected now.
    static void loadProbeOfRecord(const StoredRecord &record);
    // Maker, type and calibration date of the record's probe; each empty column takes the text of
    // its edit of the probe connected now (none: empty).
    static std::array<QString, 3> probeOfRecord(const StoredRecord &record,
                                                 const std::array<const QLineEdit *, 3> &connectedNow);
    // The client's seven fields into the client block of `window`.
    static void putClient(TTestWindowBase *window, const QStringList &fields);
    // The chart of the stored run from the record and its series in the measurement database.
    // Throws StoredValueError when a stored time or pressure cannot be read or the series is gone.
    // The progress dialog moves on while the series is read, and the program stays responsive.
    ChartData storedChart(StoredRunKind kind, const StoredRecord &record) const;
    // The pictures of a re-issued protocol: `chart` and the photos stored in the record.
    static ProtocolPictures reissuePictures(const StoredRecord &record, std::optional<ChartData> chart);

    const Kind &kind() const { return m_kind; }

private:
    void loadPhotos(const StoredRecord &record, TJvProgressDialog &progress);
    // The record's client (KundeID) into CustomerLookup and the window's client fields.
    void loadClient(const StoredRecord &record);

    Kind m_kind;
    TJvProgressDialog *m_progress = nullptr; // while run() loads
};
