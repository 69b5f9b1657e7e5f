#pragma once

#include "archive/RunWindowLoader.h"

// A stored water test (WasserPrufung) loaded into the water window: reopened there in archive-
// edit mode, or issued again as its protocol.
class WasserPrufungLoader final : public RunWindowLoader {
public:
    WasserPrufungLoader();

    bool offers(ArchiveUse use) const override;

protected:
    void transferColumns(const StoredRecord &record, ArchiveUse use) override;
    void fillPanels(const StoredRecord &record, ArchiveUse use) override;
    bool buildProtocol(const StoredRecord &record) override;
};
