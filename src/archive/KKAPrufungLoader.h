#pragma once

#include "archive/RunWindowLoader.h"

// A stored small-plant test (KKAPrufung) loaded into the small-plant window: reopened there in
// archive-edit mode, or issued again as its protocol.
class KKAPrufungLoader final : public RunWindowLoader {
public:
    KKAPrufungLoader();

    bool offers(ArchiveUse use) const override;

protected:
    void beforeLoading(ArchiveUse use) override;
    void transferColumns(const StoredRecord &record, ArchiveUse use) override;
    void fillPanels(const StoredRecord &record, ArchiveUse use) override;
    void rebuildChart(const StoredRecord &record, ArchiveUse use) override;
    bool buildProtocol(const StoredRecord &record) override;
};
