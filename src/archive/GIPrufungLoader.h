#pragma once

#include "archive/RunWindowLoader.h"

// A stored separator test (GIPrufung) loaded into the separator window: reopened there in
// archive-edit mode, or issued again as its protocol.
class GIPrufungLoader final : public RunWindowLoader {
public:
    GIPrufungLoader();

    bool offers(ArchiveUse use) const override;

protected:
    void clearWindow() override;
    void transferColumns(const StoredRecord &record, ArchiveUse use) override;
    void fillPanels(const StoredRecord &record, ArchiveUse use) override;
    void openWindow() override;
    bool buildProtocol(const StoredRecord &record) override;

private:
    // The separator's pressure axis follows its points again, as for a new test.
    void automaticAxis();
};
