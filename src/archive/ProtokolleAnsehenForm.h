#pragma once

#include <QDialog>

// The protocol archive.
class TProtokolleAnsehenForm : public QDialog {
    Q_OBJECT
public:
    explicit TProtokolleAnsehenForm(QWidget *parent = nullptr);
};

extern TProtokolleAnsehenForm *ProtokolleAnsehenForm;
