#pragma once

#include "testrun/TestRecordWriter.h"

class TJvProgressDialog;

// A window's progress dialog as the record writer's progress. The save runs on the user-interface
// thread, so each step lets the dialog repaint.
class DialogSaveProgress final : public SaveProgress {
public:
    explicit DialogSaveProgress(TJvProgressDialog *dialog)
        : m_dialog(dialog)
    {
    }

    void show(const QString &caption) override;
    void setPosition(int position) override;
    void hide() override;

private:
    TJvProgressDialog *m_dialog;
};
