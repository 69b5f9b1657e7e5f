#pragma once

#include "archive/StoredTestLoader.h"
#include "reports/TaringProtocol.h"

// A stored float taring (Tarierung) issued again as its protocol, straight from the record and
// its client: no test window is involved, and a taring cannot be reopened.
class TarierungReissue final : public StoredTestLoader {
public:
    TarierungReissue();

    bool offers(ArchiveUse use) const override;

protected:
    void clearPhotos() override {}
    void transferColumns(const StoredRecord &record, ArchiveUse use) override;
    void showStoredPhoto(int, const QImage &, const QByteArray &) override {}
    void setClient(const QStringList &fields) override;
    void fillPanels(const StoredRecord &, ArchiveUse) override {}
    void rebuildChart(const StoredRecord &, ArchiveUse) override {}
    void openWindow() override {}
    bool buildProtocol(const StoredRecord &record) override;
    // A taring's protocol names the probe its row keeps; the probe connected now is no part of it.
    void loadProbe(const StoredRecord &) override {}

private:
    TaringProtocolValues m_values;
};
