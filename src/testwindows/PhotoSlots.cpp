#include "testwindows/PhotoSlots.h"

#include "common/ArchiveState.h"
#include "common/PhotoDecoding.h"
#include "data/Databases.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

std::function<QString(QWidget *parent)> TPhotoSlots::pickFile = [](QWidget *parent) {
    return QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        QStringLiteral("Alle (*.jpg *.jpeg);;JPEG-Grafikdatei (*.jpg);;JPEG-Grafikdatei (*.jpeg)"));
};

namespace {

QString nameOf(int probe, const char *single, const char *perProbe)
{
    return probe == 0 ? QString::fromUtf8(single) : QString::fromUtf8(perProbe) + QString::number(probe);
}

// The preview is decoded at the size it is shown: decoding a camera photo whole costs many times more.
bool showPreview(QLabel *image, const QByteArray &bytes)
{
    const QImage preview = bytes.isEmpty() ? QImage() : decodePhoto(bytes, image->size());
    if (preview.isNull())
        return false;
    image->setPixmap(QPixmap::fromImage(preview).scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

} // namespace

TPhotoSlots::TPhotoSlots(QWidget *panel, int probe, int top, TPhotoFiles *files, TPhotoArchiveBranch archive)
    : QObject(panel)
    , m_probe(probe)
    , m_files(files)
    , m_archive(std::move(archive))
{
    auto *heading = new QLabel(probe == 0 ? QStringLiteral("OBJEKTFOTOS") : QStringLiteral("Bauwerksbilder"), panel);
    heading->setObjectName(nameOf(probe, "LabelObjektfotos", "LabelBauwerksbilderSonde"));
    heading->setGeometry(25, top, 300, 22);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    const int imageTop = top + 30;
    const int left = 100;
    for (int slot = 1; slot <= 4; ++slot) {
        Image[slot] = named<QLabel>(panel, probe == 0 ? QStringLiteral("Image%1").arg(slot)
                                                      : QStringLiteral("ImageSonde%1_%2").arg(probe).arg(slot));
        Image[slot]->setGeometry(left, imageTop, ImageWidth, ImageHeight);
        Image[slot]->setAlignment(Qt::AlignCenter);
        Image[slot]->setFrameShape(QFrame::Box);
        Image[slot]->setCursor(Qt::PointingHandCursor);
        Remark[slot] =
            named<QLineEdit>(panel, probe == 0 ? QStringLiteral("EditBemerkungFoto%1").arg(slot)
                                               : QStringLiteral("EditBildBemerkungSonde%1_%2").arg(probe).arg(slot));
        Remark[slot]->setGeometry(left, imageTop + ImageHeight + 54, ImageWidth, 26);
        Image[slot]->setVisible(slot == 1);
        Remark[slot]->setVisible(slot == 1);
    }
    LabelNummer = named<QLabel>(panel, nameOf(probe, "LabelBildNummer", "LabelBilderNummerSonde"));
    LabelNummer->setGeometry(left, imageTop + ImageHeight + 4, 120, 22);
    LabelNummer->setText(QStringLiteral("Bild 1 von 4"));
    auto *caption = named<QLabel>(panel, nameOf(probe, "LabelBildBemerkung", "LabelBildBemerkungSonde"));
    caption->setText(QStringLiteral("Bemerkung:"));
    caption->setGeometry(left, imageTop + ImageHeight + 30, 120, 22);

    ButtonZurück = named<QPushButton>(panel, nameOf(probe, "ButtonBildZURÜCK", "ButtonBildZurückSonde"));
    ButtonZurück->setText(QStringLiteral("◀"));
    ButtonZurück->setGeometry(left - 40 - 40, imageTop + ImageHeight / 2 - 20, 40, 40);
    ButtonZurück->setEnabled(false);
    ButtonVor = named<QPushButton>(panel, nameOf(probe, "ButtonBildVOR", "ButtonBildVorSonde"));
    ButtonVor->setText(QStringLiteral("▶"));
    ButtonVor->setGeometry(left + ImageWidth + 40, imageTop + ImageHeight / 2 - 20, 40, 40);
    const int buttonsTop = imageTop + ImageHeight + 90;
    ButtonWählen = named<QPushButton>(panel, nameOf(probe, "ButtonBildWählen", "ButtonBildWählenSonde"));
    ButtonWählen->setText(QStringLiteral("Bild wählen"));
    ButtonWählen->setGeometry(left, buttonsTop, 140, 30);
    ButtonLöschen = named<QPushButton>(panel, nameOf(probe, "ButtonBildLöschen", "ButtonBildLöschenSonde"));
    ButtonLöschen->setText(QStringLiteral("Bild löschen"));
    ButtonLöschen->setGeometry(left + ImageWidth - 140, buttonsTop, 140, 30);
    m_bottom = buttonsTop + 40;

    connect(ButtonVor, &QPushButton::clicked, this, &TPhotoSlots::forward);
    connect(ButtonZurück, &QPushButton::clicked, this, &TPhotoSlots::back);
    connect(ButtonWählen, &QPushButton::clicked, this, &TPhotoSlots::choose);
    connect(ButtonLöschen, &QPushButton::clicked, this, &TPhotoSlots::remove);
}

void TPhotoSlots::showSlot(int slot)
{
    for (int s = 1; s <= 4; ++s) {
        Image[s]->setVisible(s == slot);
        Remark[s]->setVisible(s == slot);
    }
    m_current = slot;
    LabelNummer->setText(QStringLiteral("Bild %1 von 4").arg(slot));
    ButtonZurück->setEnabled(slot > 1);
    ButtonVor->setEnabled(slot < 4);
}

void TPhotoSlots::forward()
{
    if (m_current < 4)
        showSlot(m_current + 1);
}

void TPhotoSlots::back()
{
    if (m_current > 1)
        showSlot(m_current - 1);
}

void TPhotoSlots::choose()
{
    const QString file = pickFile(Image[m_current]->window());
    if (file.isEmpty())
        return;
    // The bytes are taken now: a card pulled or a file moved before the save cannot cost the photo.
    QFile source(file);
    QByteArray bytes;
    if (source.open(QIODevice::ReadOnly))
        bytes = source.readAll();
    if (!showPreview(Image[m_current], bytes)) {
        MessageDlg(QStringLiteral("Die Datei \"%1\" kann nicht als Bild geladen werden.").arg(file), MsgDlgType::Error,
                   mbOK);
        return;
    }
    (*m_files)[m_current] = file;
    Bytes[m_current] = bytes;
    m_shown[m_current] = {bytes, QImage()};
}

void TPhotoSlots::remove()
{
    if (m_probe == 0 && m_archive.archiveEdit && *m_archive.archiveEdit) {
        if (MessageDlg(QStringLiteral("Wirklich endgültig löschen?"), MsgDlgType::Confirmation, mbYesNo) != mrYes)
            return;
        // Table and key column are fixed by the window; only the key is outside input. A removed
        // photo is an empty text, never NULL: other programs reading the database rely on it.
        QSqlQuery query(Databases.SQLConnection1.database());
        query.prepare(QStringLiteral("UPDATE %1 SET Bild%2 = '' WHERE %3 = :key")
                          .arg(m_archive.table)
                          .arg(m_current)
                          .arg(m_archive.keyColumn));
        query.bindValue(QStringLiteral(":key"), SelectedProtocolId);
        if (!query.exec()) {
            MessageDlg(query.lastError().text(), MsgDlgType::Error, mbOK);
            return;
        }
    }
    clearSlot(m_current);
}

void TPhotoSlots::clearSlot(int slot)
{
    Image[slot]->clear();
    (*m_files)[slot].clear();
    Bytes[slot].clear();
    m_shown[slot] = {};
}

void TPhotoSlots::clearPictures()
{
    for (int slot = 1; slot <= 4; ++slot)
        clearSlot(slot);
}

void TPhotoSlots::clearAll()
{
    clearPictures();
    for (int slot = 1; slot <= 4; ++slot)
        Remark[slot]->clear();
    // A new test's first photo goes into the protocol's first place.
    showSlot(1);
}

void TPhotoSlots::setStoredPicture(int slot, const QByteArray &jpeg)
{
    showPreview(Image[slot], jpeg);
    (*m_files)[slot].clear();
    Bytes[slot].clear();
    m_shown[slot] = {jpeg, QImage()};
}

void TPhotoSlots::setStoredPicture(int slot, const QImage &picture, const QByteArray &jpeg)
{
    Image[slot]->setPixmap(
        QPixmap::fromImage(picture).scaled(Image[slot]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    (*m_files)[slot].clear();
    Bytes[slot].clear();
    m_shown[slot] = {jpeg, picture};
}
