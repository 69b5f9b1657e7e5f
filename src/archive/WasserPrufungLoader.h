#pragma once

#include "archive/StoredTestLoader.h"

// A stored water test (WasserPrufung) loaded into the water window: reopened there in archive-
// edit mode, or issued again as its protocol.
class WasserPrufungLoader final : public StoredTestLoader {
public:
    WasserPrufungLoader();

    bool offers(ArchiveUse use) const override;

protected:
    void clearPhotos() override;
    void transferColumns(const StoredRecord &record, ArchiveUse use) override;
    void showStoredPhoto(int slot, const QImage &photo, const QByteArray &jpeg) override;
    void setClient(const QStringList &fields) override;
    void fillPanels(const StoredRecord &record, ArchiveUse use) override;
    void rebuildChart(const StoredRecord &record, ArchiveUse use) override;
    void openWindow() override;
    bool buildProtocol(const StoredRecord &record) override;
};
