#include "archive/ProtokolleAnsehenForm.h"

#include "airtest/PeloHDHauptForm.h"
#include "archive/ArchiveKinds.h"
#include "archive/ArchiveList.h"
#include "archive/GIPrufungLoader.h"
#include "archive/KKAPrufungLoader.h"
#include "archive/RohrPrufungLoader.h"
#include "archive/StoredTestLoader.h"
#include "archive/TarierungReissue.h"
#include "archive/WasserPrufungLoader.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "data/Databases.h"
#include "platform/LocationSensor.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TProtokolleAnsehenForm *ProtokolleAnsehenForm = nullptr;

namespace {

QFont pixelFont(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

constexpr int KeyColumnWidthAfterSearch = 40;

} // namespace

TProtokolleAnsehenForm::TProtokolleAnsehenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProtokolleAnsehenForm"));
    setWindowTitle(QStringLiteral("PeloDP - Protokolle ansehen / ausgeben"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setFont(pixelFont(font(), 11));
    resize(1090, 593);

    const QFont large = pixelFont(font(), 21);
    auto *layout = new QGridLayout(this);

    auto *top = new QHBoxLayout;
    Label33 = named<QLabel>(this, QStringLiteral("Label33"));
    Label33->setText(QStringLiteral("Prüfungen anzeigen:"));
    Label33->setFont(large);
    QStringList items;
    for (int k = 0; k < ArchiveKinds::Count; ++k)
        items.append(ArchiveKinds::info(k).itemText);
    ComboPrüfungAnzeigen = namedCombo(this, QStringLiteral("ComboPrüfungAnzeigen"), items, 0);
    ComboPrüfungAnzeigen->setFont(large);
    LabelSuchfeld = named<QLabel>(this, QStringLiteral("LabelSuchfeld"));
    LabelSuchfeld->setText(QStringLiteral("Suche in \"Bezeichnung\":"));
    LabelSuchfeld->setFont(large);
    EditSuchfeld = named<QLineEdit>(this, QStringLiteral("EditSuchfeld"));
    EditSuchfeld->setFont(large);
    LabelSuchfeld->setBuddy(EditSuchfeld);
    top->addWidget(Label33);
    top->addWidget(ComboPrüfungAnzeigen);
    top->addSpacing(30);
    top->addWidget(LabelSuchfeld);
    top->addWidget(EditSuchfeld, 1);
    layout->addLayout(top, 0, 0, 1, 2);

    StringGrid1 = named<QTableView>(this, QStringLiteral("StringGrid1"));
    GridModel = new ArchiveGridModel(this);
    StringGrid1->setModel(GridModel);
    StringGrid1->setFont(pixelFont(font(), 16));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setAlternatingRowColors(true);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(70);
    StringGrid1->horizontalHeader()->setFont(pixelFont(font(), 16));
    StringGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #a0a0a0; }"));
    StringGrid1->horizontalHeader()->setDefaultSectionSize(190);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(0);
    layout->addWidget(StringGrid1, 1, 0);

    auto *buttons = new QVBoxLayout;
    auto button = [this, buttons, &large](const char *name, const QString &caption) {
        auto *b = named<QPushButton>(this, QString::fromUtf8(name));
        b->setText(caption);
        b->setFont(large);
        b->setMinimumSize(220, 60);
        buttons->addWidget(b);
        return b;
    };
    ButtonBerichtAnzeigen = button("ButtonBerichtAnzeigen", QStringLiteral("Bericht anzeigen"));
    ButtonProtokollErstellen = button("ButtonProtokollErstellen", QStringLiteral("Protokoll erstellen"));
    ButtonProtokollDrucken = button("ButtonProtokollDrucken", QStringLiteral("Protokoll drucken"));
    ButtonBerichtLöschen = button("ButtonBerichtLöschen", QStringLiteral("Bericht löschen"));
    buttons->addStretch();
    Button3 = button("Button3", QStringLiteral("Fertig"));
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    m_loaders[ArchiveKinds::Air] = std::make_unique<RohrPrufungLoader>();
    m_loaders[ArchiveKinds::Water] = std::make_unique<WasserPrufungLoader>();
    m_loaders[ArchiveKinds::SmallPlant] = std::make_unique<KKAPrufungLoader>();
    m_loaders[ArchiveKinds::Separator] = std::make_unique<GIPrufungLoader>();
    m_loaders[ArchiveKinds::Taring] = std::make_unique<TarierungReissue>();

    JvProgressDialog1 = named<TJvProgressDialog>(this, QStringLiteral("JvProgressDialog1"));
    JvProgressDialog1->setCaption(QStringLiteral("Daten werden geladen ..."));
    JvProgressDialog1->setText(QStringLiteral("Daten werden importiert ..."));

    // A kind chosen from code (setItemIndex) runs no handler; the user's choice does.
    connect(ComboPrüfungAnzeigen, &QComboBox::currentIndexChanged, this,
            &TProtokolleAnsehenForm::ComboPrüfungAnzeigenChange);
    connect(EditSuchfeld, &QLineEdit::textChanged, this, &TProtokolleAnsehenForm::EditSuchfeldChange);
    // A row chosen with the mouse (also the current one again) or reached with the keyboard.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && QApplication::mouseButtons() == Qt::NoButton)
                    StringGrid1Click();
            });
    connect(StringGrid1, &QTableView::clicked, this, &TProtokolleAnsehenForm::StringGrid1Click);
    connect(ButtonBerichtLöschen, &QPushButton::clicked, this, &TProtokolleAnsehenForm::ButtonBerichtLöschenClick);
    connect(ButtonBerichtAnzeigen, &QPushButton::clicked, this, &TProtokolleAnsehenForm::ButtonBerichtAnzeigenClick);
    connect(ButtonProtokollErstellen, &QPushButton::clicked, this,
            &TProtokolleAnsehenForm::ButtonProtokollErstellenClick);
    connect(ButtonProtokollDrucken, &QPushButton::clicked, this, &TProtokolleAnsehenForm::ButtonProtokollDruckenClick);
    connect(Button3, &QPushButton::clicked, this, &TProtokolleAnsehenForm::Button3Click);
    enableKindButtons();
}

TProtokolleAnsehenForm::~TProtokolleAnsehenForm() = default;

int TProtokolleAnsehenForm::kind() const
{
    return ComboPrüfungAnzeigen->currentIndex();
}

StoredTestLoader *TProtokolleAnsehenForm::loader(int k) const
{
    return ArchiveKinds::isKind(k) ? m_loaders[k].get() : nullptr;
}

bool TProtokolleAnsehenForm::connectDatabases()
{
    const std::pair<TSQLConnection *, QString> connections[] = {
        {&Databases.SQLConnection1, QStringLiteral("Die Verbindung mit der Haupt-Datenbank ist fehlgeschlagen!")},
        {&Databases.SQLConnectionMessungen,
         QStringLiteral("Die Verbindung mit der Messungen-Datenbank ist fehlgeschlagen!")},
    };
    for (const auto &[connection, failure] : connections) {
        QString error;
        if (!connection->connected() && !connection->connect(&error)) {
            MessageDlg(failure + QLatin1Char('\n') + error, MsgDlgType::Error, mbOK);
            return false;
        }
    }
    return true;
}

void TProtokolleAnsehenForm::showDatabaseError(const QString &what, const QString &error)
{
    MessageDlg(what + QStringLiteral("\nDie Datenbank meldet: ") + error, MsgDlgType::Error, mbOK);
}

void TProtokolleAnsehenForm::enableKindButtons()
{
    // A kind whose loading is not built offers neither.
    const int k = kind();
    const StoredTestLoader *l = loader(k);
    ButtonBerichtAnzeigen->setEnabled(l && l->offers(ArchiveUse::Reopen));
    ButtonProtokollErstellen->setEnabled(l && l->offers(ArchiveUse::Reissue));
    ButtonProtokollDrucken->setEnabled(l && l->offers(ArchiveUse::Reissue));
    ButtonBerichtLöschen->setEnabled(ArchiveKinds::isKind(k) && ArchiveKinds::info(k).deletable);
}

void TProtokolleAnsehenForm::showRows(const QList<ArchiveList::Row> &rows)
{
    GridModel->setRows(rows);
    m_listedKind = kind();
    SelectedProtocolId.clear();
}

void TProtokolleAnsehenForm::fillAndSize(const QList<ArchiveList::Row> &rows)
{
    showRows(rows);
    AutoSizeGridColumns(StringGrid1);
    StringGrid1->setColumnWidth(0, 0);
}

void TProtokolleAnsehenForm::loadList()
{
    QString error;
    const auto rows = ArchiveList::load(Databases.SQLConnection1.database(), kind(), &error);
    if (!rows) {
        showDatabaseError(QStringLiteral("Die Prüfungen können nicht angezeigt werden."), error);
        return;
    }
    EditSuchfeld->setEnabled(!rows->isEmpty());
    // Without records the header and one empty row stand in the columns as they were.
    if (rows->isEmpty())
        showRows({});
    else
        fillAndSize(*rows);
}

void TProtokolleAnsehenForm::FormShow()
{
    // An empty list also empties the rows of an earlier opening: a stale row could otherwise be
    // chosen as a record that is gone.
    loadList();
}

void TProtokolleAnsehenForm::ComboPrüfungAnzeigenChange()
{
    enableKindButtons();
    // Rows of another kind are keys of another table: when the new list cannot be read, none of
    // them may stay choosable under this kind.
    if (m_listedKind != kind()) {
        GridModel->clearRows();
        SelectedProtocolId.clear();
    }
    if (!connectDatabases())
        return;
    {
        // The list below replaces what a search for the emptied text would show.
        const QSignalBlocker blocker(EditSuchfeld);
        EditSuchfeld->clear();
    }
    loadList();
}

void TProtokolleAnsehenForm::EditSuchfeldChange()
{
    if (!connectDatabases())
        return;
    QString error;
    const auto rows = ArchiveList::search(Databases.SQLConnection1.database(), kind(), EditSuchfeld->text(), &error);
    if (!rows) {
        showDatabaseError(QStringLiteral("Die Suche ist fehlgeschlagen."), error);
        return;
    }
    // The other columns keep their widths; the key column shows when something was found.
    showRows(*rows);
    if (!rows->isEmpty())
        StringGrid1->setColumnWidth(0, KeyColumnWidthAfterSearch);
}

void TProtokolleAnsehenForm::StringGrid1Click()
{
    if (locationSensor) {
        if (LocationSensor *sensor = locationSensor())
            sensor->switchOff();
    }
    // Whole rows are selected: the row's key, whichever cell was chosen.
    SelectedProtocolId = GridModel->cell(StringGrid1->currentIndex().row(), 0);
}

void TProtokolleAnsehenForm::ButtonBerichtLöschenClick()
{
    const int k = kind();
    if (SelectedProtocolId.isEmpty() || !ArchiveKinds::isKind(k) || !ArchiveKinds::info(k).deletable)
        return;
    if (MessageBoxWithCaption(QStringLiteral("Datensatz löschen?"), QStringLiteral("Möchten Sie wirklich löschen?"),
                              MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return;
    if (!connectDatabases())
        return;
    QString error;
    if (!ArchiveList::deleteRecord(Databases.SQLConnection1.database(), k, SelectedProtocolId, &error)) {
        showDatabaseError(QStringLiteral("Der Datensatz konnte nicht gelöscht werden."), error);
        return;
    }
    ComboPrüfungAnzeigenChange();
}

void TProtokolleAnsehenForm::ButtonBerichtAnzeigenClick()
{
    if (!connectDatabases())
        return;
    if (SelectedProtocolId.isEmpty()) {
        MessageDlg(QStringLiteral("Sie haben keinen Datensatz ausgewählt!"), MsgDlgType::Information, mbOK);
        return;
    }
    if (StoredTestLoader *l = loader(kind()); l && l->offers(ArchiveUse::Reopen))
        l->run(ArchiveUse::Reopen, *JvProgressDialog1);
}

void TProtokolleAnsehenForm::ButtonProtokollDruckenClick()
{
    ReportState.PrintRequested = true;
    ButtonProtokollErstellenClick();
}

void TProtokolleAnsehenForm::ButtonProtokollErstellenClick()
{
    if (connectDatabases()) {
        if (SelectedProtocolId.isEmpty()) {
            MessageDlg(QStringLiteral("Sie haben keinen Datensatz ausgewählt!"), MsgDlgType::Information, mbOK);
        } else if (StoredTestLoader *l = loader(kind()); l && l->offers(ArchiveUse::Reissue)) {
            l->run(ArchiveUse::Reissue, *JvProgressDialog1);
        }
    }
    // A print request made here never outlives the button: the next protocol of any test is a
    // PDF again.
    ReportState.PrintRequested = false;
    Databases.SQLConnection1.disconnect();
    Databases.SQLConnectionMessungen.disconnect();
    // No photo of a re-issue shows up in a later test or protocol.
    for (TTestWindowBase *window : std::initializer_list<TTestWindowBase *>{
             WasserPrufungHauptForm, KleinklaeranlagenForm, GeneralinspektionForm}) {
        if (window && window->photos(0))
            window->photos(0)->clearPictures();
    }
    if (PeloHDHauptForm && PeloHDHauptForm->fotos())
        PeloHDHauptForm->fotos()->clearPictures();
}

void TProtokolleAnsehenForm::Button3Click()
{
    close();
}

void TProtokolleAnsehenForm::FormClose()
{
    if (!AppSettings.IsTablet || !locationSensor)
        return;
    if (LocationSensor *sensor = locationSensor())
        sensor->switchOn();
}

void TProtokolleAnsehenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TProtokolleAnsehenForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TProtokolleAnsehenForm::reject()
{
    // Esc closes the window as "Fertig" does, with the close handler.
    close();
}

void AutoSizeGridColumns(QTableView *grid)
{
    const QFontMetrics metrics(grid->font());
    // Laying a text out to measure it is slow for thousands of records. The sum of its
    // characters' advances is quick and, as kerning and ligatures tighten a text, not less than
    // its width: the texts are measured from the largest sum down until no sum is left that could
    // beat the widest text measured.
    std::array<int, 256> latin;
    latin.fill(-1);
    QHash<QChar, int> others;
    const auto advance = [&](QChar c) {
        if (c.unicode() < 256) {
            int &cached = latin[c.unicode()];
            if (cached < 0)
                cached = metrics.horizontalAdvance(c);
            return cached;
        }
        auto it = others.constFind(c);
        if (it == others.cend())
            it = others.insert(c, metrics.horizontalAdvance(c));
        return *it;
    };
    const QAbstractItemModel *model = grid->model();
    const int rows = model->rowCount();
    for (int column = 0; column < model->columnCount(); ++column) {
        QList<std::pair<int, QString>> texts;
        texts.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            QString text = model->index(row, column).data().toString();
            int sum = 0;
            for (const QChar c : std::as_const(text))
                sum += advance(c);
            texts.append({sum, std::move(text)});
        }
        std::sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        int widest = metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString());
        for (const auto &[sum, text] : std::as_const(texts)) {
            if (sum <= widest)
                break;
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        grid->setColumnWidth(column, std::max(150, widest) + 10);
    }
}
