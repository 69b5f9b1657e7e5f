#pragma once

#include "archive/StoredTestLoader.h"

// A stored air test (RohrPrufung) loaded into the air window: reopened there in archive-edit
// mode, or issued again as its protocol. A joint series loads only its header: its joints are
// chosen in the window's joint list, and its protocol draws them from the stored joints.
class RohrPrufungLoader final : public StoredTestLoader {
public:
    RohrPrufungLoader();

    bool offers(ArchiveUse use) const override;

protected:
    const QWidget *listWindow() const override;
    void clearPhotos() override;
    void transferColumns(const StoredRecord &record, ArchiveUse use) override;
    void loadProbe(const StoredRecord &record) override;
    void showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg) override;
    void setClient(const QStringList &fields) override;
    void fillPanels(const StoredRecord &record, ArchiveUse use) override;
    void rebuildChart(const StoredRecord &record, ArchiveUse use) override;
    void openWindow() override;
    bool buildProtocol(const StoredRecord &record) override;
};
