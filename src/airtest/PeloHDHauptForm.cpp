#include "airtest/PeloHDHauptForm.h"

#include "airtest/FreieEingabeLuftform.h"
#include "airtest/LuftFensterRegeln.h"
#include "airtest/LuftFreieEingabe.h"
#include "airtest/MuffenpackerTabelle.h"
#include "common/AirRun.h"
#include "common/AppSettings.h"
#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/TestRun.h"
#include "data/SettingsFile.h"
#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "platform/Messages.h"
#include "platform/dialogs/FittingText.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "testrun/ChartModel.h"
#include "testrun/LiveChartView.h"
#include "testrun/RunChartRules.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunAdapters.h"
#include "testwindows/RunViewApplier.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

TPeloHDHauptForm *PeloHDHauptForm = nullptr;

namespace {

QString n(const char *name)
{
    return QString::fromUtf8(name);
}

QFont fett(QFont font, int pointSize = 0)
{
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

// Design width of the grids; the layout rules fit the fields to the window on every resize.
constexpr int W = 1257;

TTestWindowBase::Design luftDesign()
{
    TTestWindowBase::Design design{n("PeloHDHauptForm"),
                                   n("PeloDP - Modul: Luft"),
                                   n("MODUL: LUFT"),
                                   n("Label12"),
                                   n("EditBetreiberAnscprechpartner"),
                                   TestWindowLayout::Window::Water,
                                   &ArchiveEdit.ArchiveEditAir,
                                   n("RohrPrufung"),
                                   n("RohrID"),
                                   StatusLabel::LuftWindow};
    // The site takes the client's fields only through "Betreiberdaten übernehmen".
    design.siteFollowsClient = false;
    return design;
}

FormState freieEingaben()
{
    return FreieEingabeLuftform ? FreieEingabeLuftform->eingaben() : LuftFreieEingabe::anfangszustand();
}

} // namespace

TPeloHDHauptForm::TPeloHDHauptForm(QWidget *parent)
    : TTestWindowBase(luftDesign(), parent)
{
    Label12 = LabelNorm;
    if (auto *status = findChild<QLabel *>(n("LabelStatusWasserdrucksonde"))) {
        status->setObjectName(n("LabelStatusLuftdrucksonde"));
        status->setText(n("Status Luftdrucksonde: "));
    }
    EditBetreiberAnscprechpartner = static_cast<QLineEdit *>(ClientFields[5]);
    // The launcher's number names the record, the joints and the protocol: not the technician's to change.
    EditPrüfnummer->setReadOnly(true);
    // The stored clients drop down while the name is typed.
    EditBetreiberBezeichnung->completer()->setCompletionMode(QCompleter::PopupCompletion);
    TabSheet1 = page(n("SheetStammdaten"));
    TabSheet1->setObjectName(n("TabSheet1"));
    ButtonZurückZumHauptMenü->setObjectName(n("Button6"));
    ComboPrüfnorm->addItems(luftNormTexte());
    ComboPrüfnorm->setCurrentIndex(-1);
    ComboPrüfnorm->setMaxVisibleItems(14);

    buildObjectPage();
    buildRunPage();
    buildResultPage();
    FormBinder::applyAll(this, luftPruefnormAnfangszustand());

    norm.packerSuche = MuffenpackerTabelle::hauptdatenbank();
    connect(ButtonWeiterZurSeite2, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonWeiterzurSeite2);
    // Only a choice of the user runs the handlers; the launcher's and the archive's settings do not.
    connect(ComboPrüfnorm, &QComboBox::activated, this, &TPeloHDHauptForm::ComboPrüfnormChange);
    connect(Combo_ArtderPruefung, &QComboBox::activated, this, &TPeloHDHauptForm::Combo_ArtderPruefungChange);
    connect(EditNennweite, &QLineEdit::textChanged, this, &TPeloHDHauptForm::Berechnen);
    connect(EditLänge, &QLineEdit::textChanged, this, &TPeloHDHauptForm::Berechnen);

    JvProgressDialog1 = new TJvProgressDialog(this);
    JvProgressDialog1->setObjectName(n("JvProgressDialog1"));
    zeigeSeite(TabSheet1);
}

TPeloHDHauptForm::~TPeloHDHauptForm() = default;

void TPeloHDHauptForm::zeigeSeite(QWidget *seite)
{
    PageControl1->setCurrentWidget(seite);
}

// ---------------------------------------------------------------------------------------------
// Pages

void TPeloHDHauptForm::buildObjectPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(n("SheetSeite2"), n("GridPanel2"), &layout);
    SheetSeite2 = page(n("SheetSeite2"));
    const int third = TestWindowLayout::R(W / 3.0);
    const int half = TestWindowLayout::R(W / 2.0);
    QList<QWidget *> texts;
    auto above = [&](TPlacedPanel &panel, const char *caption, const char *name, int left, int top, int width,
                     const char *captionName = nullptr) {
        QLabel *label = panel.captionAbove(n(caption), n(name), left, top);
        label->resize(300, label->height()); // the captions change with the standard
        if (captionName)
            label->setObjectName(n(captionName));
        auto *edit = panel.field<QLineEdit>(n(name), left, top + 20, width);
        texts << edit;
        return edit;
    };
    auto list = [&](TPlacedPanel &panel, const char *caption, const char *name, int left, int top, int width,
                    const QStringList &items, const char *captionName = nullptr) {
        QLabel *label = panel.captionAbove(n(caption), n(name), left, top);
        label->resize(300, label->height());
        if (captionName)
            label->setObjectName(n(captionName));
        auto *combo = panel.field<QComboBox>(n(name), left, top + 20, width);
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        return combo;
    };

    TPlacedPanel left(grid, layout, n("PanelObjektdaten"), n("OBJEKTDATEN"), 0, 0);
    EditObjektart = above(left, "Objektart:", "EditObjektart", 25, 40, third - 40);
    above(left, "Objektbezeichnung:", "EditHaltungsbezeichnung", 25, 92, third - 40);
    above(left, "Anfangbezeichnung:", "EditAnfangsbezeichnung", 25, 144, third - 40);
    above(left, "Endbezeichnung:", "EditEndbezeichnung", 25, 196, third - 40);
    left.fit();

    TPlacedPanel middle(grid, layout, n("PanelObjektdaten2"), QString(), 0, 1);
    ComboKanalart = list(middle, "Kanalart:", "ComboKanalart", 25, 40, third - 40,
                         {n("Regenwasser"), n("Schmutzwasser"), n("Mischwasser")});
    ComboGrundwasser = list(middle, "Grundwasser:", "ComboGrundwasser", 25, 92, third - 40, {n("Ja"), n("Nein")});
    above(middle, "Lage:", "EditLage", 25, 144, third - 40);
    Combo_ArtderPruefung =
        list(middle, "Art der Prüfung:", "Combo_ArtderPruefung", 25, 196, third - 40, {}, "LabelArtderPruefung");
    middle.fit();

    TPlacedPanel right(grid, layout, n("PanelObjektdaten3"), QString(), 0, 2);
    above(right, "Baujahr:", "EditBaujahr", 25, 40, third - 50);
    above(right, "Luftdruck (mbar):", "EditLuftdruck", 25, 92, third - 50);
    above(right, "Lufttemperatur (C°):", "EditLufttemperatur", 25, 144, third - 50);
    above(right, "Sonstiges:", "EditSonstiges", 25, 196, third - 50);
    right.fit();

    TPlacedPanel pipes(grid, layout, n("PanelLeitungen"), n("LEITUNGEN / ROHRE"), 1, 0, 3);
    pipes.frame()->findChild<QLabel *>(n("PanelLeitungenTitel"))->setObjectName(n("Label15"));
    EditNennweite = above(pipes, "Nennweite (mm):", "EditNennweite", 25, 40, third - 40);
    texts.removeAll(EditNennweite);
    digitsOnly(EditNennweite);
    touchField(EditNennweite);
    EditLänge = above(pipes, "Länge (m):", "EditLänge", third + 25, 40, third - 40, "LabelLänge");
    texts.removeAll(EditLänge);
    decimalsOnly(EditLänge);
    touchField(EditLänge);
    ComboMaterial = list(pipes, "Werkstoff:", "ComboMaterial", 2 * third + 25, 40, third - 50,
                         {n("GFK"), n("Guss"), n("HT"), n("KG"), n("PEHD"), n("PP"), n("Stahl"),
                          n("Stahlbeton (feucht)"), n("Steinzeug")});
    ComboMaterial->setEditable(true);
    ComboMaterial->setInsertPolicy(QComboBox::NoInsert);
    ComboMaterial->setCurrentIndex(-1);
    ComboMaterial->setEditText(QString());
    substituteTyped(ComboMaterial);
    touchField(ComboMaterial);
    pipes.fit();

    TPlacedPanel data(grid, layout, n("PanelPrüfdaten"), n("PRÜFDATEN"), 2, 0, 3);
    EditPrüfdruckSOLL = above(data, "Prüfdruck (mbar):", "EditPrüfdruckSOLL", 25, 40, half - 40);
    EditToleranzZulässig = above(data, "zulässiger Druckabfall (mbar):", "EditToleranzZulässig", 25, 92, half - 40,
                                 "LabelToleranzZulässig");
    EditBeruhigungszeitSOLL = above(data, "Beruhigungszeit (min)", "EditBeruhigungszeitSOLL", half + 25, 40, half - 50);
    EditPrüfzeitSOLL = above(data, "Prüfzeit (min):", "EditPrüfzeitSOLL", half + 25, 92, half - 50);
    for (QLineEdit *edit : {EditPrüfdruckSOLL, EditToleranzZulässig, EditBeruhigungszeitSOLL, EditPrüfzeitSOLL}) {
        edit->setReadOnly(true);
        texts.removeAll(edit);
    }
    data.fit();

    Button2 = pageButton(grid, layout, n("Button2"), n("ZURÜCK"), 3, 0, Qt::AlignLeft);
    ButtonWeiterZurMessung = pageButton(grid, layout, n("ButtonWeiterZurMessung"), n("WEITER"), 3, 2, Qt::AlignRight);
    layout->setRowStretch(4, 1);
    connect(Button2, &QPushButton::clicked, this, &TPeloHDHauptForm::Button2Click);
    connect(ButtonWeiterZurMessung, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonWeiterZurMessungClick);

    for (QWidget *edit : texts) {
        substituteTyped(edit);
        touchField(edit);
    }
}

void TPeloHDHauptForm::buildRunPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(n("SheetSeite3"), n("GridPanel3"), &layout);
    SheetSeite3 = page(n("SheetSeite3"));
    auto *top = named<QFrame>(grid, n("PanelMessungOben"));
    top->setFrameShape(QFrame::StyledPanel);
    auto *topLayout = new QGridLayout(top);
    LabelMesswertAnzeige = named<QLabel>(top, n("LabelMesswertAnzeige"));
    LabelMesswertAnzeige->setFont(fett(LabelMesswertAnzeige->font(), 28));
    LabelMesswertAnzeige->setText(n("-,- mbar"));
    topLayout->addWidget(LabelMesswertAnzeige, 0, 0, 2, 1);
    LabelMessungStatus = named<QLabel>(top, n("LabelMessungStatus"));
    LabelMessungStatus->setWordWrap(true);
    LabelMessungStatus->setFont(fett(LabelMessungStatus->font(), 12));
    topLayout->addWidget(LabelMessungStatus, 0, 1, 2, 1);
    topLayout->setColumnStretch(1, 1);
    auto *guardCaption = new QLabel(n("DRUCKWÄCHTER"), top);
    guardCaption->setFont(fett(guardCaption->font()));
    topLayout->addWidget(guardCaption, 0, 2, Qt::AlignCenter);
    auto *guard = named<QLabel>(top, n("PanelDruckwächter"));
    guard->setAlignment(Qt::AlignCenter);
    guard->setMinimumSize(160, 36);
    guard->setAutoFillBackground(true);
    guard->setFont(fett(guard->font(), 12));
    topLayout->addWidget(guard, 1, 2);
    layout->addWidget(top, 0, 0, 1, 2);

    m_chart = new ChartModel(this);
    m_chart->setPressureDecimals(RunChartRules::AirPressureDecimals);
    auto *chartView = new LiveChartView(m_chart, grid);
    chartView->setObjectName(n("Chart1"));
    chartView->setMinimumHeight(380);
    layout->addWidget(chartView, 1, 0);

    auto *values = named<QFrame>(grid, n("PanelMesswerte"));
    values->setFrameShape(QFrame::StyledPanel);
    auto *valuesLayout = new QGridLayout(values);
    // Caption name (where the standard changes it), caption and value panel.
    const char *const rows[][3] = {{"", "Beruhigungszeit:", "PanelBeruhigungszeit"},
                                   {"", "Prüfzeit:", "PanelPrüfzeit"},
                                   {"", "Startdruck (mbar):", "PanelStartdruck"},
                                   {"", "Enddruck (mbar):", "PanelEnddruck"},
                                   {"LabelDruckabfall", "Druckabfall (mbar):", "PanelDruckabfall"},
                                   {"LabelDruckabfallSOLL", "zul. Druckabfall (mbar):", "PanelDruckabfallSOLL"},
                                   {"", "Prüfergebnis:", "PanelPrüfergebnis"}};
    int row = 0;
    for (const auto &r : rows) {
        auto *caption = new QLabel(n(r[1]), values);
        if (*r[0])
            caption->setObjectName(n(r[0]));
        valuesLayout->addWidget(caption, row, 0);
        auto *panel = named<QLabel>(values, n(r[2]));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumSize(150, 30);
        panel->setFont(fett(panel->font(), 11));
        // A loss stored with all its binary digits by older versions is shown whole.
        if (panel->objectName() == QStringLiteral("PanelDruckabfall"))
            keepTextWithinWidth(panel, 6.0);
        valuesLayout->addWidget(panel, row++, 1);
    }
    valuesLayout->setRowStretch(row, 1);
    layout->addWidget(values, 1, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);

    ButtonMessungAbbrechen = pageButton(grid, layout, n("ButtonMessungAbbrechen"), n("Abbrechen"), 2, 0, Qt::AlignLeft);
    ButtonMessungGO = pageButton(grid, layout, n("ButtonMessungGO"), n("Beruhigung starten"), 2, 1, Qt::AlignRight);
    // The run enables the button when the pressure allows the next step.
    ButtonMessungGO->setEnabled(false);
    layout->setRowStretch(3, 1);
    connect(ButtonMessungAbbrechen, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonMessungAbbrechenClick);
    connect(ButtonMessungGO, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonMessungGOClick);
    buildAirCaseControls();
}

void TPeloHDHauptForm::buildResultPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(n("SheetSeite4"), n("GridPanel4"), &layout);
    SheetSeite4 = page(n("SheetSeite4"));
    const int q = TestWindowLayout::R(W / 4.0);
    const int half = TestWindowLayout::R(W / 2.0);
    auto above = [](TPlacedPanel &panel, const char *caption, const char *name, int left, int top, int width) {
        panel.captionAbove(n(caption), n(name), left, top)->resize(300, 20);
        return panel.field<QLineEdit>(n(name), left, top + 20, width);
    };

    TPlacedPanel values(grid, layout, n("PanelPrüfdatenNachMessung"), n("PRÜFDATEN NACH MESSUNG"), 0, 0, 2);
    above(values, "Startdruck (mbar)", "EditStartdruck", 25, 40, q - 50)->setReadOnly(true);
    above(values, "Enddruck (mbar)", "EditEnddruck", q + 25, 40, q - 50)->setReadOnly(true);
    above(values, "Beruhigungszeit", "EditBeruhigungszeitIST", 25, 92, q - 50)->setReadOnly(true);
    above(values, "Prüfzeit", "EditPrüfzeitIST", q + 25, 92, q - 50)->setReadOnly(true);
    QLabel *caption = values.captionAt(n("Prüfergebnis:"), 25, 148, n("LabelPrüfergebnisTitel"));
    caption->setFont(fett(caption->font(), 12));
    caption->adjustSize();
    auto *verdict = values.field<QLabel>(n("LabelPrüfergebnis"), caption->width() + 50, 144,
                                         TestWindowLayout::R(W / 2.0 - 180), 30);
    verdict->setFont(fett(verdict->font(), 14));
    values.captionAbove(n("Druckabfall (mbar)"), n("EditDruckabfallIST"), 25, 184)
        ->setObjectName(n("LabelDruckabfallIST"));
    values.field<QLineEdit>(n("EditDruckabfallIST"), 25, 204, half - 50)->setReadOnly(true);
    values.fit();

    TPlacedPanel remarks(grid, layout, n("PanelSonstiges"), n("SONSTIGES"), 1, 0, 2);
    for (QLineEdit *edit : {above(remarks, "Bemerkung", "EditBemerkung", 25, 40, half - 40),
                            above(remarks, "Anwesende Personen", "EditAnwesendePersonen", half + 25, 40, half - 50)}) {
        substituteTyped(edit);
        touchField(edit);
    }
    remarks.fit();

    TPlacedPanel photos(grid, layout, n("PanelObjektfotos"), QString(), 2, 0, 2);
    m_fotos = new TPhotoSlots(photos.frame(), 0, 10, &AirRun.PhotoFiles,
                              {&ArchiveEdit.ArchiveEditAir, n("RohrPrufung"), n("RohrID")});
    for (int slot = 1; slot <= 4; ++slot) {
        substituteTyped(m_fotos->Remark[slot]);
        touchField(m_fotos->Remark[slot]);
    }
    photos.frame()->setMinimumHeight(TPhotoSlots::ImageHeight + 150);

    layout->setRowStretch(3, 1);

    // Below the page's scroll box, so that a notebook screen shows them without scrolling.
    QGridLayout *barLayout = nullptr;
    QWidget *bar = addButtonBar(n("SheetSeite4"), &barLayout);
    ButtonProtokollErzeugen =
        pageButton(bar, barLayout, n("ButtonProtokollErzeugen"), n("PROTOKOLL ERZEUGEN"), 0, 0, Qt::AlignLeft);
    ButtonFertig = pageButton(bar, barLayout, n("ButtonFertig"), n("FERTIG"), 0, 1, Qt::AlignRight);
    connect(ButtonProtokollErzeugen, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonProtokollErzeugenClick);
    connect(ButtonFertig, &QPushButton::clicked, this, &TPeloHDHauptForm::ButtonFertigClick);
}

QByteArray TPeloHDHauptForm::fotoBytes(int slot) const
{
    return m_fotos->Bytes[slot];
}

// ---------------------------------------------------------------------------------------------
// Standards and times

void TPeloHDHauptForm::runLogic(const std::function<void(FormState &)> &handler)
{
    FormBinder::run(this, handler);
}

void TPeloHDHauptForm::ComboPrüfnormChange()
{
    TLuftPruefnorm::Druckachse achse = TLuftPruefnorm::Druckachse::MinimumNull;
    runLogic([this, &achse](FormState &luft) { achse = norm.ComboPrüfnormChange(luft); });
    m_chart->setPressureAxis(RunChartRules::airPressureAxis(achse == TLuftPruefnorm::Druckachse::MaximumNull));
    // The result page names the change as the measurement page does (drop or rise).
    QString caption = findChild<QLabel *>(n("LabelDruckabfall"))->text();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    QLabel *result = findChild<QLabel *>(n("LabelDruckabfallIST"));
    result->setText(caption);
    // The vacuum standards' caption is longer than the drop's the label was sized for.
    result->resize(std::max(result->width(), result->sizeHint().width()), result->height());
}

void TPeloHDHauptForm::Combo_ArtderPruefungChange()
{
    FormState luft;
    FormBinder::read(this, luft);
    if (FreieEingabeLuftform &&
        TLuftPruefnorm::schachtDialogOeffnen(luft, PageControl1->currentWidget() == SheetSeite2, archiveMode())) {
        FreieEingabeLuftform->setLuftFenster(this);
        FreieEingabeLuftform->schachtFormZeigen();
        ShowModal(FreieEingabeLuftform);
    }
    const FormState dialog = freieEingaben();
    runLogic([this, &dialog](FormState &state) { norm.Combo_ArtderPruefungChange(state, dialog); });
}

void TPeloHDHauptForm::Berechnen()
{
    const FormState dialog = freieEingaben();
    runLogic([this, &dialog](FormState &luft) { norm.Berechnen(luft, dialog); });
}

// ---------------------------------------------------------------------------------------------
// Navigation

void TPeloHDHauptForm::afterShow()
{
    EditAuftragsnummer->setFocus();
}

void TPeloHDHauptForm::ButtonWeiterzurSeite2()
{
    // As the variant chosen now names the block: the standard may have taken the shaft variant
    // back, and a reopened shaft test shows it as its run did.
    runLogic(&TLuftPruefnorm::rohrblockBeschriften);
    if (ComboPrüfer->currentText().isEmpty()) {
        MessageDlg(n("Bitte geben Sie einen Prüfer an!"), MsgDlgType::Warning, mbOK);
        return;
    }
    const int index = ComboPrüfnorm->currentIndex();
    if (index < 0) {
        MessageDlg(n("Bitte zu prüfende Norm auswählen!"), MsgDlgType::Warning, mbOK);
        return;
    }
    if (index == TLuftPruefnorm::NormSonderpruefung && !archiveMode() && FreieEingabeLuftform) {
        FreieEingabeLuftform->setLuftFenster(this);
        ShowModal(FreieEingabeLuftform);
    }
    if (MuffenpruefungActive && !archiveMode())
        MuffenpackerWithCore = MessageBoxWithCaption(n("Muffenpacker mit Kern?"), n("Velkamo - Muffenpacker"),
                                                     MsgDlgType::Confirmation, mbYesNo) == mrYes;
    Label12->setText(n("Norm: ") + ComboPrüfnorm->currentText());
    if (!archiveMode()) {
        EditBetreiberBezeichnungChange();
        EditNennweite->clear();
        // The special test's times come from its dialog and need no width: show them now.
        Berechnen();
    }
    setTextColour(LabelMesswertAnzeige, Qt::black);
    zeigeSeite(SheetSeite2);
    EditObjektart->setFocus();
}

void TPeloHDHauptForm::Button2Click()
{
    zeigeSeite(TabSheet1);
}

void TPeloHDHauptForm::ButtonWeiterZurMessungClick()
{
    FormState luft;
    FormBinder::read(this, luft);
    bool nurAnsehen = false;
    if (const auto fehlt = LuftFensterRegeln::eingabenFehlen(luft, archiveMode(), &nurAnsehen)) {
        MessageDlg(*fehlt, MsgDlgType::Warning, mbOK);
        return;
    }
    if (nurAnsehen) {
        zeigeSeite(SheetSeite3);
        SheetSeite3Show();
        return;
    }
    Berechnen();
    FormBinder::read(this, luft);
    if (const auto unbrauchbar = LuftFensterRegeln::sollwerteUnbrauchbar(luft)) {
        MessageDlg(*unbrauchbar, MsgDlgType::Warning, mbOK);
        return;
    }
    redrawOnSmallTablet();
    AirRun.Settling = false;
    AirRun.Testing = false;
    LabelMessungStatus->setText(TLuftPruefnorm::istVakuum(ComboPrüfnorm->currentIndex())
                                    ? n("Messung läuft... bitte Vakuum erzeugen")
                                    : n("Messung läuft... bitte aufpumpen!"));
    m_chart->setPressureDecimals(RunChartRules::AirPressureDecimals);
    m_chart->clear();
    if (!DeviceLink.AirSerialDeviceConnected && !DeviceLink.KTV03Connected && !DeviceLink.AirCaseConnected) {
        MessageDlg(n("Kein Messgerät angeschlossen! Messung kann nicht gestartet werden."), MsgDlgType::Warning, mbOK);
        return;
    }
    deviceStatus().switchPolling(false);
    if (DeviceLinkServices && DeviceLinkServices->Poller &&
        DeviceLinkServices->Poller->AirCatalogue.KalibrierungAbgelaufenLuft)
        MessageDlg(n("Die Werkskalibrierung der Sonde mit der Seriennummer\r\n") +
                       DeviceLinkServices->Poller->AirCatalogue.LuftSondeSN + n("\r\nist fällig"),
                   MsgDlgType::Warning, mbOK);
    if (DeviceLink.AirCaseConnected) {
        makeEngine();
        RunOutcome filled;
        const bool ok = m_engine->fillAirCase(AirRun.TestPressure, filled);
        handle(filled);
        if (!ok)
            return;
    }
    zeigeSeite(SheetSeite3);
    SheetSeite3Show();
}

// ---------------------------------------------------------------------------------------------
// The launcher's reset

void TPeloHDHauptForm::resetControlsForNewTest()
{
    m_recordStored = false;
    m_engine.reset();
    EditAuftragsnummer->clear();
    EditAuftragsArt->clear();
    setItemIndex(ComboPrüfnorm, -1);
    for (const char *name : {"EditObjektart", "EditHaltungsbezeichnung", "EditAnfangsbezeichnung", "EditEndbezeichnung",
                             "EditLage", "EditBaujahr", "EditLufttemperatur", "EditLuftdruck", "EditSonstiges",
                             "EditNennweite", "EditLänge", "EditPrüfdruckSOLL", "EditToleranzZulässig",
                             "EditBeruhigungszeitSOLL", "EditPrüfzeitSOLL", "EditBemerkung", "EditAnwesendePersonen"})
        findChild<QLineEdit *>(n(name))->clear();
    {
        const QSignalBlocker blocker(ComboMaterial);
        ComboMaterial->setCurrentIndex(-1);
        ComboMaterial->setEditText(QString());
    }
    setItemIndex(ComboKanalart, -1);
    setItemIndex(ComboGrundwasser, -1);
    setItemIndex(Combo_ArtderPruefung, TLuftPruefnorm::ArtLeitung);
    for (const char *name :
         {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelDruckabfallSOLL", "PanelPrüfergebnis"})
        findChild<QLabel *>(n(name))->clear();
    m_fotos->clearAll();
}

// ---------------------------------------------------------------------------------------------
// Closing and layout

void TPeloHDHauptForm::beforeClose()
{
    AirRun.Settling = false;
    AirRun.Testing = false;
    // A joint series that stored joints but no record still used its test number; a stored
    // record has advanced it already, and a test reopened from the archive keeps its own.
    if (!m_recordStored && !archiveMode() && (TimerMessen->isActive() || AirRun.JointNumber > 1)) {
        const QString next = MuffenpruefungActive ? QString::number(AppSettings.ReportNumber.toLongLong() + 1)
                                                  : AppSettings.ReportNumber;
        if (SettingsFile::writeReportNumber(next))
            AppSettings.ReportNumber = next;
        else
            MessageDlg(QStringLiteral("Die neue Berichtsnummer %1 konnte nicht in \"%2\" gespeichert werden. "
                                      "Die Berichtsnummer bleibt %3.")
                           .arg(next, SettingsFile::path(), AppSettings.ReportNumber),
                       MsgDlgType::Error, mbOK);
    }
}

void TPeloHDHauptForm::closeEvent(QCloseEvent *event)
{
    if (TestRun.CloseAllowed)
        beforeClose();
    TTestWindowBase::closeEvent(event);
    if (event->isAccepted()) {
        m_fotos->clearPictures();
        // A joint series hid the single run's result block; the next test, new or reopened, has one.
        showResultRows(true);
    }
}

void TPeloHDHauptForm::showEvent(QShowEvent *event)
{
    TTestWindowBase::showEvent(event);
    QTimer::singleShot(0, this, &TPeloHDHauptForm::layoutNow);
}

void TPeloHDHauptForm::resizeEvent(QResizeEvent *event)
{
    TTestWindowBase::resizeEvent(event);
    layoutNow();
}

void TPeloHDHauptForm::layoutNow()
{
    auto widthOf = [this](QWidget *seite) {
        int width = PageControl1->contentsRect().width();
        auto *box = seite ? seite->findChild<QScrollArea *>() : nullptr;
        if (box && !box->verticalScrollBar()->isHidden())
            width -= box->verticalScrollBar()->width();
        return width;
    };
    applyAirLayout(widthOf(TabSheet1), widthOf(SheetSeite2), AppSettings.IsTablet);
}

void TPeloHDHauptForm::applyAirLayout(int w1, int w2, bool tablet)
{
    for (const TestWindowLayout::Placement &p : LuftFensterRegeln::eigenePlatzierungen(w1, w2)) {
        if (QWidget *w = findChild<QWidget *>(p.name))
            w->setGeometry(p.left.value_or(w->x()), w->y(), p.width.value_or(w->width()), w->height());
    }
    // The shared rules, which also bring the captions to their fields.
    applyLayout(w1, w2, tablet);
}
