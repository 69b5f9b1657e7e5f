#pragma once

#include "archive/StoredTestLoader.h"

#include <QStringList>

class RecordControls;
class TRunTestWindow;

// What the loaders of the water, small-plant and separator tests share: the run window they fill,
// its photo slots, client fields, verdict and the run values of the record, the chart of the
// stored run, and the window opened on its first page.
class RunWindowLoader : public StoredTestLoader {
public:
    RunWindowLoader(Kind kind, StoredRunKind runKind, TRunTestWindow *(*window)());

protected:
    TRunTestWindow *window() const { return m_window(); }

    const QWidget *listWindow() const override;
    void clearPhotos() override;
    void clearWindow() override;
    void showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg) override;
    void setClient(const QStringList &fields) override;
    void openWindow() override;

    // The chart of the stored run, as the run drew it, into the window's single chart. A series
    // that cannot be read leaves the chart empty and is told.
    void rebuildChart(const StoredRecord &record, ArchiveUse use) override;

    // The verdict and the abort flag of the record, with their texts on the end page.
    void loadVerdict(const StoredRecord &record);
    // The recording, settling, test start and test end moments of the record with their readings
    // and temperatures into the run; the recording's reading is in `recordingMbarColumn`.
    void loadRunMoments(const StoredRecord &record, const QString &recordingMbarColumn);
    // TestRun.TestDurationActual of the loaded test: test start minus test end, a negative span
    // of a day, as the run counted it (StoredActualTestSeconds). Throws StoredValueError for a
    // start or end time that is none.
    static void loadTestDuration(const StoredRecord &record);
    // The series table, the closing remarks, the position and the photo captions.
    void loadClosing(const StoredRecord &record, const RecordControls &controls);

    void setLabel(const char *name, const QString &text) const;
    void setEdit(const char *name, const QString &text) const;
    QString editText(const char *name) const;

    // The protocol's pictures: the rebuilt chart and the photos as they were stored.
    ProtocolPictures storedPictures(const StoredRecord &record) const;

private:
    StoredRunKind m_runKind;
    TRunTestWindow *(*m_window)();
};
