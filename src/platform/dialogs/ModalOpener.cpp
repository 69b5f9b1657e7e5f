#include "platform/dialogs/ModalOpener.h"

namespace {
ModalHook currentHook;
}

void setModalHook(ModalHook hook)
{
    currentHook = std::move(hook);
}

int ShowModal(QDialog *dialog)
{
    if (currentHook)
        return currentHook(dialog);
    return dialog->exec();
}
