#pragma once

#include "reports/ProtocolInputs.h"
#include "reports/StoredRecord.h"
#include "reports/StoredRecordCheck.h"
#include "reports/StoredRunChart.h"

#include <QImage>
#include <QStringList>

class QWidget;
class TJvProgressDialog;
class TTestWindowBase;

// The frame of every kind's loader. run() loads the record SelectedProtocolId in the common
// order: progress at 0, the kind's archive-edit flag set, the window's photos emptied, the record
// read and its values checked (Kind::storedFields), the window cleared, its columns put into the
// window (the kind runs its handlers between them), the probe, the photos (progress 20 to 60), the
// client (80; air 70), the result panels, the chart, progress 90 and 100; then the window opens
// modally or the protocol is built.
//
// The user is told once: a stored value that cannot be used ends the loading with one error box
// that names every such value (the window does not open then, no protocol is made, and the flag
// stays set); what the loading leaves out (a photo or a series that cannot be read) and what the
// window's handlers say while they recompute are told in one box before the window opens or the
// protocol is built. A test whose series cannot be read is shown and issued without a chart.
//
// A re-issue puts no photo into the window's slots: the protocol takes the stored bytes
// (reissuePictures()), which print sharper than a slot's picture and need no decoding here.
class StoredTestLoader {
public:
    struct Kind {
        QString table;     // "WasserPrufung"
        QString keyColumn; // "WasserID"
        bool *archiveEdit = nullptr;
        QList<StoredField> (*storedFields)() = nullptr; // checked before anything is loaded; none: nothing
        int clientProgress = 80;                        // the progress once the client is loaded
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
    // The kind's window, whose lists the record's choices index (none: the kind has no lists).
    virtual const QWidget *listWindow() const { return nullptr; }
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
    // The window as a new test finds it, once the record is known to be usable: what the record
    // leaves out then shows empty, not as the test shown before left it.
    virtual void clearWindow() {}
    // The probe of the record; water-based kinds take loadProbeOfRecord().
    virtual void loadProbe(const StoredRecord &record) { loadProbeOfRecord(record); }

    // The probe of a water-based record (maker, type, calibration date) into ProbeInfo probe 1, as
    // stored: a column left empty stays empty (a probe's row of a multi-probe run stored by older
    // versions holds none), so the protocol never names the probe connected now, which did not
    // take the test.
    static void loadProbeOfRecord(const StoredRecord &record);
    // The client's seven fields into the client block of `window`.
    static void putClient(TTestWindowBase *window, const QStringList &fields);
    // The chart of the stored run from the record and its series in the measurement database, a
    // water-based test's limit line `allowedDropMbar` under its start pressure (RebuildRunChart).
    // A series that cannot be read gives an empty chart and is told; the protocol then has none.
    // The progress dialog moves on while the series is read, and the program stays responsive.
    ChartData storedChart(StoredRunKind kind, const StoredRecord &record, double allowedDropMbar = 0.0);
    // The pictures of a re-issued protocol: `chart` (unless the series could not be read) and the
    // photos stored in the record.
    ProtocolPictures reissuePictures(const StoredRecord &record, std::optional<ChartData> chart) const;
    // Told to the user once the record is loaded; the loading goes on.
    void note(const QString &text);
    // The chart could not be rebuilt (storedChart) and the user is told why, a lost series among
    // other reasons.
    bool chartMissing() const { return m_chartMissing; }

    const Kind &kind() const { return m_kind; }

private:
    // The number of items of the list `list` of listWindow().
    int listItems(const QString &list) const;
    void loadPhotos(const StoredRecord &record, TJvProgressDialog &progress);
    // The record's client (KundeID) into CustomerLookup and the window's client fields.
    void loadClient(const StoredRecord &record);

    Kind m_kind;
    ArchiveUse m_use = ArchiveUse::Reopen;
    bool m_chartMissing = false;
    QStringList m_notes;
    TJvProgressDialog *m_progress = nullptr; // while run() loads
};
