#pragma once

#include <QDialog>
#include <functional>

// Every modal window is opened through ShowModal, so tests can replace the opener: the hook
// receives the window, may drive it, and returns the modal result.
using ModalHook = std::function<int(QDialog *)>;

// Installs a hook; an empty hook goes back to QDialog::exec().
void setModalHook(ModalHook hook);

int ShowModal(QDialog *dialog);
