#pragma once

#include "common/OneBased.h"
#include "common/PhotoFiles.h"
#include "reports/ProtocolInputs.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Where an archived record keeps its photos: the delete of the single-probe set asks and
// empties the stored column at once while the window's archive flag is set.
struct TPhotoArchiveBranch {
    const bool *archiveEdit = nullptr;
    QString table;     // "KKAPrufung"
    QString keyColumn; // "KKAID"
};

// One group of four photo slots of a test window's end page: the single-probe set (probe 0) or
// the set of probe 1..4 on the multi-probe end page. Exactly one slot is shown at a time; a slot
// holds a picture and the full path of its chosen file, and a remark that is independent of both.
class TPhotoSlots : public QObject {
    Q_OBJECT
public:
    // Builds the slots into `panel` (absolute positions, top at `top`); `files` are the program-wide
    // chosen files of this set.
    TPhotoSlots(QWidget *panel, int probe, int top, TPhotoFiles *files, TPhotoArchiveBranch archive = {});

    // The file dialog; tests replace it. An empty result is a cancelled dialog.
    static std::function<QString(QWidget *parent)> pickFile;

    void forward();
    void back();
    void choose();
    void remove();

    // Empties the pictures, files and remarks and shows slot 1 (a new test).
    void clearAll();
    // Empties the pictures and files only (closing the window).
    void clearPictures();
    // Shows a stored picture in a slot, without a file (a record loaded from the archive). With
    // the stored `jpeg` bytes given, the protocol prints those rather than the slot's picture.
    void setStoredPicture(int slot, const QByteArray &jpeg);
    void setStoredPicture(int slot, const QImage &picture, const QByteArray &jpeg = {});

    int current() const { return m_current; }
    int bottom() const { return m_bottom; }

    OneBased<QLabel *, 4> Image;
    OneBased<QLineEdit *, 4> Remark;
    // The contents of each chosen file, read when it was chosen; empty where no file was chosen.
    OneBased<QByteArray, 4> Bytes;
    // What a protocol prints of a slot: the photo's bytes as chosen or stored, or the stored
    // picture; empty for an empty slot.
    const ProtocolPhoto &protocolPhoto(int slot) const { return m_shown[slot]; }
    // The four of them, as a protocol takes them.
    const OneBased<ProtocolPhoto, 4> &protocolPhotos() const { return m_shown; }
    QLabel *LabelNummer = nullptr;
    QPushButton *ButtonVor = nullptr;
    QPushButton *ButtonZurück = nullptr;
    QPushButton *ButtonWählen = nullptr;
    QPushButton *ButtonLöschen = nullptr;

    static constexpr int ImageWidth = 465;
    static constexpr int ImageHeight = 312;

private:
    void showSlot(int slot);
    void clearSlot(int slot);

    int m_probe;
    TPhotoFiles *m_files;
    TPhotoArchiveBranch m_archive;
    OneBased<ProtocolPhoto, 4> m_shown;
    int m_current = 1;
    int m_bottom = 0;
};
