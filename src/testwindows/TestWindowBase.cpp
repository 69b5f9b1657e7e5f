#include "testwindows/TestWindowBase.h"

#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/Lookups.h"
#include "common/TestRun.h"
#include "data/Databases.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/StatusLabels.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenSaverRefusal.h"
#include "platform/dialogs/TouchKeyboard.h"
#include "testwindows/MeasureFields.h"
#include "testwindows/PhotoSlots.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QFont boldFont(QFont font, int pointSize = 0)
{
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Placed panels

TPlacedPanel::TPlacedPanel(QWidget *grid, QGridLayout *layout, const QString &name, const QString &title, int row,
                           int column, int columnSpan)
{
    m_frame = named<QFrame>(grid, name);
    m_frame->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_frame, row, column, 1, columnSpan);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, m_frame);
        heading->setObjectName(name + QStringLiteral("Titel"));
        heading->setFont(boldFont(heading->font(), 11));
        heading->setGeometry(25, 8, 400, 24);
        grow(heading);
    }
}

QLabel *TPlacedPanel::captionAbove(const QString &text, const QString &fieldName, int left, int top)
{
    QLabel *label = captionAt(text, left, top);
    label->setProperty("pelodpFollows", fieldName);
    label->setProperty("pelodpGap", 0);
    return label;
}

QLabel *TPlacedPanel::captionAt(const QString &text, int left, int top, const QString &name)
{
    auto *label = new QLabel(text, m_frame);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setGeometry(left, top, std::max(label->sizeHint().width(), 60), 20);
    grow(label);
    return label;
}

void TPlacedPanel::grow(QWidget *widget)
{
    m_bottom = std::max(m_bottom, widget->geometry().bottom());
}

void TPlacedPanel::fit(int extra)
{
    m_frame->setMinimumHeight(m_bottom + extra);
}

// ---------------------------------------------------------------------------------------------
// The window frame

const QStringList TTestWindowBase::PageNames = {
    QStringLiteral("SheetStammdaten"),
    QStringLiteral("SheetObjekt"),
    QStringLiteral("SheetObjekt2Sonden"),
    QStringLiteral("SheetObjekt3Sonden"),
    QStringLiteral("SheetObjekt4Sonden"),
    QStringLiteral("SheetMessung"),
    QStringLiteral("SheetMessung2"),
    QStringLiteral("SheetEndeDerPrüfung"),
    QStringLiteral("SheetEndeDerPrüfungMehrSonden"),
};

TTestWindowBase::TTestWindowBase(const Design &design, QWidget *parent)
    : QDialog(parent)
    , m_design(design)
{
    setObjectName(design.objectName);
    setWindowTitle(design.caption);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader();
    layout->addWidget(Panel1);
    PageControl1 = named<QStackedWidget>(this, QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    TouchKeyboard1 = TTouchKeyboard::forTablets(this, TTouchKeyboard::Layout::Standard);
    connect(PageControl1, &QStackedWidget::currentChanged, this, [this] {
        // The measuring pages take no typing: the keyboard would only cover the chart.
        const QString shown = currentPageName();
        if (shown == QLatin1String("SheetMessung") || shown == QLatin1String("SheetMessung2"))
            TouchKeyboard1->hide();
        // A page shown anew may have been laid out at an older width.
        QTimer::singleShot(0, this, &TTestWindowBase::FormResize);
    });
    layout->addWidget(TouchKeyboard1);
    touchHides(Panel1);

    TimerMessen = new QTimer(this);
    TimerMessen->setObjectName(QStringLiteral("TimerMessen"));
    TimerMessen->setInterval(1000);

    Action1 = new QAction(this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(Qt::Key_F1);
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, &TTestWindowBase::Action1Execute);

    buildMasterPage();
    refuseScreenSaver(this);
}

void TTestWindowBase::buildHeader()
{
    Panel1 = named<QFrame>(this, QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(12, 6, 12, 6);
    LabelModul = named<QLabel>(Panel1, QStringLiteral("LabelModul"));
    LabelModul->setText(m_design.moduleCaption);
    LabelModul->setFont(boldFont(LabelModul->font(), 12));
    row->addWidget(LabelModul);
    LabelNorm = named<QLabel>(Panel1, m_design.normLabelName);
    LabelNorm->setAlignment(Qt::AlignCenter);
    LabelNorm->setFont(boldFont(LabelNorm->font(), 11));
    row->addWidget(LabelNorm, 1);
    auto *statusCaption = named<QLabel>(Panel1, QStringLiteral("LabelStatusWasserdrucksonde"));
    statusCaption->setText(QStringLiteral("Status Wasserdrucksonde: "));
    row->addWidget(statusCaption);
    Label4 = named<QLabel>(Panel1, QStringLiteral("Label4"));
    showDeviceStatus(Label4, m_design.statusLabel);
    row->addWidget(Label4);
}

QWidget *TTestWindowBase::addPage(const QString &pageName, const QString &gridName, QGridLayout **layout)
{
    auto *pageWidget = named<QWidget>(PageControl1, pageName);
    auto *pageLayout = new QVBoxLayout(pageWidget);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *box = named<QScrollArea>(pageWidget, QStringLiteral("ScrollBox%1").arg(m_scrollBoxes.size() + 1));
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->viewport()->installEventFilter(this);
    pageLayout->addWidget(box);
    auto *grid = named<QWidget>(box, gridName);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    gridLayout->setSpacing(4);
    box->setWidget(grid);
    touchHides(grid);
    m_scrollBoxes.append(box);
    m_pages.insert(pageName, pageWidget);
    PageControl1->addWidget(pageWidget);
    *layout = gridLayout;
    return grid;
}

QPushButton *TTestWindowBase::pageButton(QWidget *grid, QGridLayout *layout, const QString &name,
                                         const QString &caption, int row, int column, Qt::Alignment align)
{
    auto *button = named<QPushButton>(grid, name);
    button->setText(caption);
    button->setMinimumSize(180, 44);
    button->setFont(boldFont(button->font()));
    layout->addWidget(button, row, column, align);
    return button;
}

QWidget *TTestWindowBase::addButtonBar(const QString &pageName, QGridLayout **layout)
{
    QWidget *pageWidget = page(pageName);
    auto *bar = new QWidget(pageWidget);
    auto *barLayout = new QGridLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    pageWidget->layout()->addWidget(bar);
    touchHides(bar);
    *layout = barLayout;
    return bar;
}

void TTestWindowBase::addPhotoSlots(QWidget *panel, int probe, int top)
{
    TPhotoFiles *files = probe == 0 ? &TestRun.TestPhotoFiles : &TestRun.Probes[probe].ProbePhotoFiles;
    TPhotoArchiveBranch archive;
    if (probe == 0)
        archive = {m_design.archiveEdit, m_design.recordTable, m_design.recordKey};
    auto *group = new TPhotoSlots(panel, probe, top, files, archive);
    m_photos.insert(probe, group);
    panel->setMinimumHeight(group->bottom() + 10);
    for (int slot = 1; slot <= 4; ++slot) {
        substituteTyped(group->Remark[slot]);
        touchField(group->Remark[slot]);
    }
}

void TTestWindowBase::buildMasterPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetStammdaten"), QStringLiteral("GridPanel1"), &layout);
    const int W = 1257;
    const int q = TestWindowLayout::R(W / 4.0);

    TPlacedPanel master(grid, layout, QStringLiteral("PanelStammdaten"), QStringLiteral("STAMMDATEN"), 0, 0);
    auto text = [&](TPlacedPanel &panel, const QString &caption, const QString &name, int left, int top, int width) {
        panel.captionAbove(caption, name, left, top);
        auto *edit = panel.field<QLineEdit>(name, left, top + 20, width);
        return edit;
    };
    EditPrüfnummer = text(master, QStringLiteral("Prüfnummer"), QStringLiteral("EditPrüfnummer"), 25, 40, q - 50);
    master.captionAbove(QStringLiteral("Prüfdatum"), QStringLiteral("EditPrüfdatum"), q + 25, 40)
        ->setObjectName(QStringLiteral("LabelPrüfdatum"));
    EditPrüfdatum = master.field<QDateEdit>(QStringLiteral("EditPrüfdatum"), q + 25, 60, q - 50);
    EditAuftragsnummer =
        text(master, QStringLiteral("Projekt-/Auftragsnummer"), QStringLiteral("EditAuftragsnummer"), 25, 92, q - 50);
    EditAuftragsArt =
        text(master, QStringLiteral("Auftragsart"), QStringLiteral("EditAuftragsArt"), q + 25, 92, q - 50);
    master.captionAbove(QStringLiteral("Auftragsdatum"), QStringLiteral("EditAuftragsDatum"), 25, 144);
    EditAuftragsDatum = master.field<QDateEdit>(QStringLiteral("EditAuftragsDatum"), 25, 164, q - 50);
    for (QDateEdit *picker : {EditPrüfdatum, EditAuftragsDatum}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    master.captionAbove(QStringLiteral("Prüfer"), QStringLiteral("ComboPrüfer"), q + 25, 144)
        ->setObjectName(QStringLiteral("LabelPrüfer"));
    ComboPrüfer = master.field<QComboBox>(QStringLiteral("ComboPrüfer"), q + 25, 164, q - 50);
    ComboPrüfer->setEditable(true);
    ComboPrüfer->setInsertPolicy(QComboBox::NoInsert);
    ComboPrüfer->setEditText(QStringLiteral("bitte wählen ..."));
    master.captionAbove(QStringLiteral("Prüfnorm"), QStringLiteral("ComboPrüfnorm"), 25, 196);
    ComboPrüfnorm = master.field<QComboBox>(QStringLiteral("ComboPrüfnorm"), 25, 216, 2 * q - 50);
    master.fit();

    TPlacedPanel client(grid, layout, QStringLiteral("PanelAuftraggeber"), QStringLiteral("AUFTRAGGEBER"), 0, 1);
    const int half = TestWindowLayout::R(W / 2.0);
    client.captionAbove(QStringLiteral("Bezeichnung"), QStringLiteral("EditBetreiberBezeichnung"), 25, 40);
    EditBetreiberBezeichnung = client.field<QComboBox>(QStringLiteral("EditBetreiberBezeichnung"), 25, 60, half - 50);
    EditBetreiberBezeichnung->setEditable(true);
    EditBetreiberBezeichnung->setInsertPolicy(QComboBox::NoInsert);
    scGPGlyphButton1 = named<QPushButton>(client.frame(), QStringLiteral("scGPGlyphButton1"));
    scGPGlyphButton1->setText(QStringLiteral("✕"));
    scGPGlyphButton1->setToolTip(QStringLiteral("Felder leeren \"Auftraggeber\""));
    scGPGlyphButton1->setGeometry(200, 6, 34, 28);
    ClientFields[1] = EditBetreiberBezeichnung;
    ClientFields[2] = text(client, QStringLiteral("Straße"), QStringLiteral("EditBetreiberStrasse"), 25, 92, half - 50);
    ClientFields[3] = text(client, QStringLiteral("PLZ"), QStringLiteral("EditBetreiberPLZ"), 25, 144, 105);
    ClientFields[4] = text(client, QStringLiteral("Ort"), QStringLiteral("EditBetreiberOrt"), 155, 144, half - 180);
    const int sixth = TestWindowLayout::R(W / 6.0);
    ClientFields[5] = text(client, QStringLiteral("Ansprechpartner"), m_design.contactName, 25, 196, sixth - 25);
    ClientFields[6] =
        text(client, QStringLiteral("Telefon"), QStringLiteral("EditBetreiberTelefon"), sixth + 25, 196, sixth - 25);
    ClientFields[7] =
        text(client, QStringLiteral("Email"), QStringLiteral("EditBetreiberEmail"), 2 * sixth + 25, 196, sixth - 50);
    client.fit();

    TPlacedPanel site(grid, layout, QStringLiteral("PanelStandort"), QStringLiteral("OBJEKTSTANDORT"), 1, 0, 2);
    const int third = TestWindowLayout::R(W / 3.0);
    SiteFields[1] =
        text(site, QStringLiteral("Bezeichnung"), QStringLiteral("EditStandortBezeichnung"), 25, 40, half - 25);
    SiteFields[2] =
        text(site, QStringLiteral("Straße"), QStringLiteral("EditStandortStrasse"), half + 25, 40, half - 50);
    SiteFields[3] = text(site, QStringLiteral("PLZ"), QStringLiteral("EditStandortPLZ"), 25, 92, 105);
    SiteFields[4] = text(site, QStringLiteral("Ort"), QStringLiteral("EditStandortOrt"), 155, 92, W - 180);
    SiteFields[5] = text(site, QStringLiteral("Ansprechpartner"), QStringLiteral("EditStandortAnsprechpartner"), 25,
                         144, third - 25);
    SiteFields[6] =
        text(site, QStringLiteral("Telefon"), QStringLiteral("EditStandortTelefon"), third + 25, 144, third - 25);
    SiteFields[7] =
        text(site, QStringLiteral("Email"), QStringLiteral("EditStandortEmail"), 2 * third + 25, 144, third - 50);
    ButtonBetreiberDAtenUebernehmen =
        named<QPushButton>(site.frame(), QStringLiteral("ButtonBetreiberDAtenUebernehmen"));
    ButtonBetreiberDAtenUebernehmen->setText(QStringLiteral("Betreiberdaten übernehmen"));
    ButtonBetreiberDAtenUebernehmen->setGeometry(220, 6, 200, 28);
    ButtonFelderStandortLeeren = named<QPushButton>(site.frame(), QStringLiteral("ButtonFelderStandortLeeren"));
    ButtonFelderStandortLeeren->setText(QStringLiteral("Felder Standort leeren"));
    ButtonFelderStandortLeeren->setGeometry(430, 6, 180, 28);
    site.fit();

    ButtonZurückZumHauptMenü = pageButton(grid, layout, QStringLiteral("ButtonZurückZumHauptMenü"),
                                          QStringLiteral("ZURÜCK"), 2, 0, Qt::AlignLeft);
    ButtonWeiterZurSeite2 = pageButton(grid, layout, QStringLiteral("ButtonWeiterZurSeite2"), QStringLiteral("WEITER"),
                                       2, 1, Qt::AlignRight);
    layout->setRowStretch(3, 1);

    for (QWidget *field : {static_cast<QWidget *>(EditAuftragsnummer), static_cast<QWidget *>(EditAuftragsArt),
                           static_cast<QWidget *>(ComboPrüfer)})
        substituteTyped(field);
    touchField(EditAuftragsnummer);
    touchField(EditAuftragsArt);
    touchField(ComboPrüfer);
    for (int i = 1; i <= 7; ++i) {
        substituteTyped(ClientFields[i]);
        substituteTyped(SiteFields[i]);
        if (i > 1 || m_design.clientNameTouch)
            touchField(ClientFields[i]);
        touchField(SiteFields[i]);
    }

    // The list proposes the rest of a stored name while the user types; a proposal is not a name
    // typed. The client is looked up for what the user typed, and for a name picked from the list
    // or accepted with Enter, Tab or by leaving the field (the list reports both as activated).
    // Letter case counts in the lookup, so it counts in the proposals too.
    QLineEdit *name = EditBetreiberBezeichnung->lineEdit();
    EditBetreiberBezeichnung->completer()->setCaseSensitivity(Qt::CaseSensitive);
    connect(name, &QLineEdit::textEdited, this, &TTestWindowBase::EditBetreiberBezeichnungChange);
    connect(EditBetreiberBezeichnung, &QComboBox::textActivated, this,
            &TTestWindowBase::EditBetreiberBezeichnungChange);
    if (m_design.siteFollowsClient) {
        // Connected after the list's own handler, so an accepted name has been looked up first.
        connect(name, &QLineEdit::editingFinished, this, [this, name] {
            if (!name->hasFocus())
                BetreiberStringsAufStandortÜbertragen();
        });
        for (int i = 2; i <= 7; ++i)
            ClientFields[i]->installEventFilter(this);
    }
    connect(ButtonBetreiberDAtenUebernehmen, &QPushButton::clicked, this,
            &TTestWindowBase::ButtonBetreiberDAtenUebernehmenClick);
    connect(ButtonFelderStandortLeeren, &QPushButton::clicked, this, &TTestWindowBase::ButtonFelderStandortLeerenClick);
    connect(scGPGlyphButton1, &QPushButton::clicked, this, &TTestWindowBase::scGPGlyphButton1Click);
    connect(ButtonZurückZumHauptMenü, &QPushButton::clicked, this, &TTestWindowBase::ButtonZurückZumHauptMenüClick);
}

QWidget *TTestWindowBase::page(const QString &name) const
{
    return m_pages.value(name);
}

void TTestWindowBase::showPage(const QString &name)
{
    if (QWidget *p = page(name))
        PageControl1->setCurrentWidget(p);
}

QString TTestWindowBase::currentPageName() const
{
    QWidget *current = PageControl1->currentWidget();
    return current ? current->objectName() : QString();
}

// ---------------------------------------------------------------------------------------------
// Input behaviour

void TTestWindowBase::substituteTyped(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field))
        field = combo->lineEdit();
    if (!field)
        return;
    field->installEventFilter(this);
    m_substituted.append(field);
}

void TTestWindowBase::digitsOnly(QLineEdit *field)
{
    acceptWholeMeasure(field);
}

void TTestWindowBase::decimalsOnly(QLineEdit *field)
{
    acceptDecimalMeasure(field);
}

void TTestWindowBase::touchField(QWidget *field)
{
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        field = combo->lineEdit();
    TouchKeyboard1->showOnDoubleClick(field);
}

void TTestWindowBase::touchHides(QWidget *area)
{
    TouchKeyboard1->hideOnClick(area);
}

void TTestWindowBase::wheelOver(QScrollArea *box, int delta)
{
    QScrollBar *bar = box->verticalScrollBar();
    bar->setValue(bar->value() + (delta > 0 ? -bar->singleStep() : bar->singleStep()));
}

bool TTestWindowBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && m_substituted.contains(edit)) {
            const QString typed = key->text();
            QString replacement;
            if (typed == QStringLiteral("\""))
                replacement = QStringLiteral("'");
            else if (typed == QStringLiteral("/") || typed == QStringLiteral("\\"))
                replacement = QStringLiteral("-");
            if (!replacement.isEmpty()) {
                edit->insert(replacement);
                return true;
            }
        }
    } else if (event->type() == QEvent::Wheel) {
        for (QScrollArea *box : m_scrollBoxes) {
            if (box->viewport() == watched) {
                const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
                if (delta != 0)
                    wheelOver(box, delta);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && m_design.siteFollowsClient) {
        for (int i = 2; i <= 7; ++i) {
            if (ClientFields[i] == watched) {
                BetreiberStringsAufStandortÜbertragen();
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Client and site

QString TTestWindowBase::clientText(int i) const
{
    if (auto *combo = qobject_cast<QComboBox *>(ClientFields[i]))
        return combo->currentText();
    return static_cast<QLineEdit *>(ClientFields[i])->text();
}

void TTestWindowBase::setClientText(int i, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(ClientFields[i])) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else {
        static_cast<QLineEdit *>(ClientFields[i])->setText(text);
    }
}

void TTestWindowBase::EditBetreiberBezeichnungChange()
{
    const QString typed = clientText(1);
    if (typed.isEmpty()) {
        // An emptied name is no longer the client found before: a later save must not write the
        // empty name over that stored client.
        CustomerLookup.KundeLookupName.clear();
        CustomerLookup.KundeLookupId.clear();
        return;
    }
    // A lookup that cannot run leaves the client unknown; why is told in the debug log.
    const QSqlDatabase db = Databases.SQLConnection1.database();
    QSqlQuery query(db);
    bool found = false;
    if (!db.isOpen()) {
        DebugLog::add(QStringLiteral("Kundensuche.........: Haupt-Datenbank nicht verbunden"));
    } else if (!query.prepare(QStringLiteral("SELECT KundeID, Name, Strasse, PLZ, Ort, Ansprechpartner, Telefon "
                                             "FROM Kunde WHERE Name = :name"))) {
        DebugLog::add(QStringLiteral("Kundensuche.........: ") + query.lastError().text());
    } else {
        query.bindValue(QStringLiteral(":name"), typed);
        if (query.exec())
            found = query.next();
        else
            DebugLog::add(QStringLiteral("Kundensuche.........: ") + query.lastError().text());
    }
    CustomerLookup.KundeLookupName = found ? query.value(1).toString() : QString();
    if (found && CustomerLookup.KundeLookupName == typed) {
        for (int i = 2; i <= 6; ++i)
            setClientText(i, query.value(i).toString());
        CustomerLookup.KundeLookupId = query.value(0).toString();
    } else {
        CustomerLookup.KundeLookupName.clear();
        CustomerLookup.KundeLookupId.clear();
    }
}

void TTestWindowBase::BetreiberStringsAufStandortÜbertragen()
{
    for (int i = 1; i <= 7; ++i) {
        if (SiteFields[i]->text().isEmpty())
            SiteFields[i]->setText(clientText(i));
    }
}

void TTestWindowBase::ButtonBetreiberDAtenUebernehmenClick()
{
    for (int i = 1; i <= 7; ++i)
        SiteFields[i]->setText(clientText(i));
}

void TTestWindowBase::ButtonFelderStandortLeerenClick()
{
    for (int i = 1; i <= 7; ++i)
        SiteFields[i]->clear();
}

void TTestWindowBase::scGPGlyphButton1Click()
{
    for (int i = 1; i <= 7; ++i) {
        if (i == 1) {
            // Emptying the list's text is not a name typed: the lookup stays as it was.
            const QSignalBlocker blocker(EditBetreiberBezeichnung);
            EditBetreiberBezeichnung->setCurrentIndex(-1);
            EditBetreiberBezeichnung->setEditText(QString());
        } else {
            setClientText(i, QString());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Showing, closing, F1, resizing

void TTestWindowBase::FormShow()
{
    if (!archiveMode()) {
        const QStringList testers = QueryNameList(QStringLiteral("SELECT Name FROM Prufer;"));
        {
            const QSignalBlocker blocker(ComboPrüfer);
            ComboPrüfer->clear();
            ComboPrüfer->addItems(testers);
            ComboPrüfer->setCurrentIndex(testers.isEmpty() ? -1 : 0);
        }
        const QStringList clients = QueryNameList(QStringLiteral("SELECT Name FROM Kunde;"));
        const QString current = clientText(1);
        const QSignalBlocker blocker(EditBetreiberBezeichnung);
        EditBetreiberBezeichnung->clear();
        EditBetreiberBezeichnung->addItems(clients);
        EditBetreiberBezeichnung->setCurrentIndex(-1);
        EditBetreiberBezeichnung->setEditText(current);
    }
    afterShow();
}

bool TTestWindowBase::FormCloseQuery()
{
    const bool allowed = TestRun.CloseAllowed;
    TestRun.CloseAllowed = false;
    return allowed;
}

void TTestWindowBase::FormClose()
{
    Databases.SQLConnection1.disconnect();
    Databases.SQLConnectionMessungen.disconnect();
    if (TPhotoSlots *single = photos(0))
        single->clearPictures();
    for (int slot = 1; slot <= 4; ++slot)
        TestRun.TestPhotoFiles[slot].clear();
    TimerMessen->stop();
    deviceStatus().switchPolling(true);
    TouchKeyboard1->hide();
}

void TTestWindowBase::redrawOnSmallTablet()
{
    QScreen *s = screen();
    if (!s || s->size() != QSize(1280, 800))
        return;
    m_reshowing = true;
    setWindowState(Qt::WindowMinimized);
    QApplication::setActiveWindow(this);
    setWindowState(Qt::WindowMaximized);
    m_reshowing = false;
}

void TTestWindowBase::closeWindow()
{
    TestRun.CloseAllowed = true;
    close();
}

void TTestWindowBase::ButtonZurückZumHauptMenüClick()
{
    closeWindow();
}

void TTestWindowBase::Action1Execute()
{
    if (!DruckanzeigeForm)
        return;
    if (DruckanzeigeForm->isVisible())
        DruckanzeigeForm->close();
    else
        DruckanzeigeForm->show();
}

void TTestWindowBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        QTimer::singleShot(0, this, [this] {
            // Without a window manager nobody maximises the window: it takes the screen itself.
            if (QScreen *s = screen(); s && (windowState() & Qt::WindowMaximized) &&
                                       frameGeometry().width() < s->availableGeometry().width() / 2)
                setGeometry(s->availableGeometry());
            FormResize();
        });
    }
}

void TTestWindowBase::reject()
{
    // Esc asks the close guard like every other close request.
    close();
}

void TTestWindowBase::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TTestWindowBase::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || m_reshowing)
        return;
    // The whole application goes to the task bar, and the test window comes back maximised
    // when it is restored.
    m_reshowing = true;
    setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !qobject_cast<QDialog *>(window))
            window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    m_reshowing = false;
}

void TTestWindowBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TTestWindowBase::FormResize()
{
    auto widthOf = [this](const QString &pageName) {
        int width = PageControl1->contentsRect().width();
        QWidget *p = page(pageName);
        auto *box = p ? p->findChild<QScrollArea *>() : nullptr;
        // The bar takes its share only while the page is longer than the box.
        if (box && box->verticalScrollBar()->maximum() > 0)
            width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
        return width;
    };
    applyLayout(widthOf(QStringLiteral("SheetStammdaten")), widthOf(QStringLiteral("SheetObjekt")),
                AppSettings.IsTablet);
}

void TTestWindowBase::applyLayout(int w1, int w2, bool tablet)
{
    QHash<QString, QWidget *> byName;
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->objectName().isEmpty() && !byName.contains(child->objectName()))
            byName.insert(child->objectName(), child);
    }
    const auto widthOf = [&byName](const QString &name) {
        QWidget *w = byName.value(name);
        return w ? w->width() : 0;
    };
    const QList<TestWindowLayout::Placement> placements =
        TestWindowLayout::placements(m_design.layout, w1, w2, tablet, widthOf);
    for (const TestWindowLayout::Placement &p : placements) {
        QWidget *w = byName.value(p.name);
        if (!w)
            continue;
        w->setGeometry(p.left.value_or(w->x()), w->y(), p.width.value_or(w->width()), w->height());
    }
    for (QLabel *label : findChildren<QLabel *>()) {
        const QString follows = label->property("pelodpFollows").toString();
        if (follows.isEmpty())
            continue;
        if (QWidget *field = byName.value(follows))
            label->move(field->x() - label->property("pelodpGap").toInt(), label->y());
    }
}
