#include "testwindows/WasserPrufungHauptForm.h"

#include "common/ArchiveState.h"
#include "common/DeviceLink.h"
#include "common/SettingsOptions.h"
#include "instruments/DeviceStatusModel.h"
#include "platform/Messages.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "standards/WasserFormular.h"
#include "standards/WasserGeometrie.h"
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"
#include "testwindows/FreieEingabeWasserForm.h"
#include "testwindows/RunViewApplier.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

using namespace RunWindowText;

TWasserPrufungHauptForm *WasserPrufungHauptForm = nullptr;

namespace {

// Dimensions in millimetres and numbers of stacks: digits only.
const char *const ShaftDimensionEdits[] = {
    "EditSchachtDurchmesser", "EditSchachtBreite", "EditSchachthöhe", "EditSchachtEinstauhöhe",
    "EditKonusOben",          "EditKonusUnten",    "EditKonusHöhe",   "EditAusgleichringeDurchmesser",
    "EditAusgleichringeHöhe"};
const char *const ResultEdits[] = {"EditZulässigerWasserVerlust",
                                   "EditPrüfoberfläche",
                                   "EditGesamtfläche",
                                   "EditGrundfläche",
                                   "EditMantelflächeSchacht",
                                   "EditMantelflächeKonus",
                                   "EditMantelflächeAusgleichringe"};
const char *const ObjectTextEdits[] = {"EditObjektart",      "EditHaltungsbezeichnung", "EditLage",     "EditBaujahr",
                                       "EditLufttemperatur", "EditLuftdruck",           "EditSonstiges"};

// An editable list emptied from code, without running its handlers.
void clearList(QComboBox *list)
{
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(-1);
    list->setEditText(QString());
}

QString onPage(const char *name, int page)
{
    return page == 1 ? QString::fromUtf8(name) : numbered(name, page);
}

} // namespace

TWasserPrufungHauptForm::TWasserPrufungHauptForm(QWidget *parent)
    : TRunTestWindow(Design{QStringLiteral("WasserPrufungHauptForm"), QStringLiteral("PeloDP - Modul: Wasser"),
                            QStringLiteral("MODUL: WASSER"), QStringLiteral("Label2"),
                            QStringLiteral("EditBetreiberAnsprechpartner"), TestWindowLayout::Window::Water,
                            &ArchiveEdit.ArchiveEditWater, QStringLiteral("WasserPrufung"), QStringLiteral("WasserID"),
                            StatusLabel::WasserWindow, /*siteFollowsClient*/ true, /*clientNameTouch*/ false},
                     RunKind::Water, RecordKind::Water, parent)
{
    EditBetreiberAnsprechpartner = static_cast<QLineEdit *>(ClientFields[5]);
    Label2 = LabelNorm;
    substituteTyped(EditPrüfnummer);
    buildHeaderButtons();
    for (int page = 1; page <= 4; ++page)
        buildObjectPage(page);
    buildRunPage();
    buildMultiRunPage();
    buildEndPage();
    buildMultiEndPage();

    // The logic's design state: lists with their items, nothing chosen, the locked fields.
    FormBinder::applyAll(this, wasserFensterAnfangszustand());
    for (int page = 1; page <= 4; ++page)
        bindLogic(page);
    connect(ComboPrüfnorm, &QComboBox::currentIndexChanged, this, &TWasserPrufungHauptForm::ComboPrüfnormChange);
    connect(findChild<QComboBox *>(QStringLiteral("ComboPruefdruck")), &QComboBox::currentIndexChanged, this,
            &TWasserPrufungHauptForm::ComboPruefdruckChange);
    connect(ButtonWeiterZurSeite2, &QPushButton::clicked, this, &TWasserPrufungHauptForm::ButtonWeiterZurSeite2Click);
    showPage(QStringLiteral("SheetStammdaten"));
}

TWasserPrufungHauptForm::~TWasserPrufungHauptForm() = default;

void TWasserPrufungHauptForm::runLogic(const std::function<void(FormState &)> &handler)
{
    FormBinder::run(this, handler);
}

void TWasserPrufungHauptForm::BerechnenWerte(int page)
{
    runLogic([page](FormState &form) { WasserGeometrie::BerechnenWerte(form, page); });
}

void TWasserPrufungHauptForm::ComboPrüfnormChange()
{
    runLogic([this](FormState &form) { Pruefnorm.ComboPrüfnormChange(form, archiveMode(), DeviceLink.QVLTConnected); });
}

void TWasserPrufungHauptForm::ComboPruefdruckChange()
{
    runLogic([this](FormState &form) { Pruefnorm.ComboPruefdruckChange(form); });
}

void TWasserPrufungHauptForm::ComboFormChange(int page)
{
    runLogic([page](FormState &f) { WasserGeometrie::ComboFormChange(f, page); });
}

void TWasserPrufungHauptForm::ComboKonusChange(int page)
{
    runLogic([this, page](FormState &f) { WasserGeometrie::ComboKonusChange(f, page, archiveMode()); });
}

void TWasserPrufungHauptForm::ComboAusgleichringeChange(int page)
{
    runLogic([this, page](FormState &f) { WasserGeometrie::ComboAusgleichringeChange(f, page, archiveMode()); });
}

bool TWasserPrufungHauptForm::zusammenfassungVerbinden()
{
    if (!FormZusatzlicherSchacht_Zusammenfassung)
        return false;
    FormZusatzlicherSchacht_Zusammenfassung->Prüfnummer = [this] { return EditPrüfnummer->text(); };
    FormZusatzlicherSchacht_Zusammenfassung->WasserSeite1Berechnen = [this] { BerechnenWerte(1); };
    return true;
}

void TWasserPrufungHauptForm::ZusatzSchaechteLaden()
{
    if (zusammenfassungVerbinden())
        FormZusatzlicherSchacht_Zusammenfassung->ListeLaden();
}

void TWasserPrufungHauptForm::buildHeaderButtons()
{
    // Shown while the dosing device is connected.
    auto *row = static_cast<QHBoxLayout *>(Panel1->layout());
    ButtonQVLTFuellen = named<QPushButton>(Panel1, QStringLiteral("ButtonQVLTFuellen"));
    ButtonQVLTFuellen->setText(QStringLiteral("ENTLÜFTEN / FÜLLEN"));
    ButtonQVLTFuellen->setToolTip(QStringLiteral("ENTLÜFTEN / FÜLLEN"));
    ButtonQVLTReset = named<QPushButton>(Panel1, QStringLiteral("ButtonQVLTReset"));
    ButtonQVLTReset->setText(QStringLiteral("BEFÜLLUNG RESET"));
    ButtonQVLTReset->setToolTip(QStringLiteral("BEFÜLLUNG RESET"));
    for (QPushButton *button : {ButtonQVLTFuellen, ButtonQVLTReset}) {
        button->setVisible(false);
        row->insertWidget(2, button);
        connect(&deviceStatus(), &DeviceStatusModel::dosingButtonsVisibilityChanged, button, &QWidget::setVisible);
    }
    connect(ButtonQVLTFuellen, &QPushButton::pressed, this, &TWasserPrufungHauptForm::ButtonQVLTFuellenMouseDown);
    connect(ButtonQVLTFuellen, &QPushButton::released, this, &TWasserPrufungHauptForm::ButtonQVLTFuellenMouseUp);
    connect(ButtonQVLTReset, &QPushButton::clicked, this, &TWasserPrufungHauptForm::ButtonQVLTResetClick);
}

void TWasserPrufungHauptForm::buildObjectPage(int page)
{
    static const char *const pages[] = {"SheetObjekt", "SheetObjekt2Sonden", "SheetObjekt3Sonden",
                                        "SheetObjekt4Sonden"};
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QString::fromUtf8(pages[page - 1]), QStringLiteral("GridPanel%1").arg(page + 1), &layout);
    const int W = 1257;
    const int half = TestWindowLayout::R(W / 2.0);
    const int third = TestWindowLayout::R(W / 3.0);
    auto name = [page](const char *base) { return onPage(base, page); };
    int row = 0;
    if (page == 1) {
        auto *title = named<QLabel>(grid, QStringLiteral("LabelObjektdatenTitel"));
        title->setText(QStringLiteral("OBJEKTDATEN"));
        title->setFont(bold(title->font(), 14));
        layout->addWidget(title, row++, 0, 1, 3);
    }

    // The three object panels: fields under their captions.
    QList<QLineEdit *> texts;
    QList<QComboBox *> lists;
    struct Entry {
        const char *caption;
        const char *field;
        bool list;
        const char *captionName;
    };
    auto objectPanel = [&](int column, const QString &title, std::initializer_list<Entry> entries, int width) {
        TPlacedPanel panel(grid, layout, name("PanelObjekt") + QString::number(column + 1), title, row, column);
        int top = 40;
        for (const Entry &e : entries) {
            QLabel *caption = panel.captionAbove(QString::fromUtf8(e.caption), name(e.field), 25, top);
            if (e.captionName)
                caption->setObjectName(QString::fromUtf8(e.captionName));
            if (e.list)
                lists << panel.field<QComboBox>(name(e.field), 25, top + 20, width);
            else
                texts << panel.field<QLineEdit>(name(e.field), 25, top + 20, width);
            top += 52;
        }
        panel.fit();
    };
    const int wide = TestWindowLayout::R(W / 3.0 - 40);
    if (page == 1) {
        objectPanel(0, QStringLiteral("OBJEKT"),
                    {{"Objektart:", "EditObjektart", false, nullptr},
                     {"Haltungsbezeichnung:", "EditHaltungsbezeichnung", false, nullptr},
                     {"Anfangsbezeichnung:", "EditAnfangsbezeichnung", false, nullptr},
                     {"Endbezeichnung:", "EditEndbezeichnung", false, nullptr},
                     {"Gewählter Prüfdruck (bar):", "ComboPruefdruck", true, "LabelGewaehlterPruefdruck"}},
                    wide);
        objectPanel(1, QStringLiteral("ART UND MATERIAL"),
                    {{"Kanalart:", "ComboKanalart", true, nullptr},
                     {"Grundwasser:", "ComboGrundwasser", true, nullptr},
                     {"Lage:", "EditLage", false, nullptr},
                     {"Material Rohre:", "ComboMaterialRohre", true, nullptr},
                     {"Material Schacht:", "ComboMaterialSchacht", true, nullptr}},
                    wide);
    } else {
        objectPanel(0, QStringLiteral("OBJEKT %1").arg(page),
                    {{"Objektart:", "EditObjektart", false, nullptr},
                     {"Schachtbezeichnung:", "EditHaltungsbezeichnung", false, nullptr}},
                    wide);
        objectPanel(1, QStringLiteral("ART UND MATERIAL"),
                    {{"Kanalart:", "ComboKanalart", true, nullptr},
                     {"Grundwasser:", "ComboGrundwasser", true, nullptr},
                     {"Lage:", "EditLage", false, nullptr},
                     {"Material Schacht:", "ComboMaterialSchacht", true, nullptr}},
                    wide);
    }
    objectPanel(2, QStringLiteral("UMGEBUNG"),
                {{"Baujahr:", "EditBaujahr", false, nullptr},
                 {"Lufttemperatur (°C):", "EditLufttemperatur", false, nullptr},
                 {"Luftdruck (hPa):", "EditLuftdruck", false, nullptr},
                 {"Sonstiges:", "EditSonstiges", false, nullptr},
                 {"Vorfüllzeit:", "ComboVorfüllzeit", true, nullptr}},
                TestWindowLayout::R(W / 3.0 - 50));
    ++row;
    objectControl<QComboBox>("ComboKanalart", page)
        ->addItems({QStringLiteral("Schmutzwasser"), QStringLiteral("Regenwasser"), QStringLiteral("Mischwasser")});
    for (const char *list : {"ComboGrundwasser", "ComboVorfüllzeit"})
        objectControl<QComboBox>(list, page)->addItems({QStringLiteral("Ja"), QStringLiteral("Nein")});
    for (QComboBox *list : lists)
        list->setCurrentIndex(-1);
    for (const char *material : {"ComboMaterialRohre", "ComboMaterialSchacht"}) {
        if (auto *list = objectControl<QComboBox>(material, page)) {
            list->setEditable(true);
            substituteTyped(list);
            touchField(list);
        }
    }

    if (page == 1)
        buildPipeBlocks(grid, layout, row);

    // Shaft, cone and adjusting rings: captions at the left of their fields.
    auto labelledRows = [&](int column, const char *panelName, const QString &title, int fieldLeft, int width,
                            std::initializer_list<Entry> entries) {
        TPlacedPanel panel(grid, layout, name(panelName), title, row, column);
        int top = 40;
        for (const Entry &e : entries) {
            QLabel *caption = panel.captionAt(QString::fromUtf8(e.caption), 25, top + 3,
                                              e.captionName ? name(e.captionName) : QString());
            // The cone's caption is as wide as its text: on tablets it moves to end where its list begins.
            const bool cone = caption->objectName() == name("LabelMitKonus");
            caption->resize(cone ? caption->sizeHint().width() : fieldLeft - 31, 20);
            if (e.list)
                panel.field<QComboBox>(name(e.field), fieldLeft, top, width);
            else
                panel.field<QLineEdit>(name(e.field), fieldLeft, top, width);
            top += 32;
        }
        if (page == 1 && column == 0) {
            auto *more =
                panel.field<QPushButton>(QStringLiteral("Button_ZusatlicherSchacht"), 25, top + 6, third - 50, 30);
            more->setToolTip(QStringLiteral("Weitere Schächte/Flächen anlegen ..."));
            connect(more, &QPushButton::clicked, this, &TWasserPrufungHauptForm::Button_ZusatlicherSchachtClick);
        }
        panel.fit();
    };
    labelledRows(0, "PanelSchacht", QStringLiteral("SCHACHT"), 215, TestWindowLayout::R(third - 225.0),
                 {{"Form:", "ComboForm", true, nullptr},
                  {"Durchmesser (mm):", "EditSchachtDurchmesser", false, "LabelSchachtDurchmesser"},
                  {"Breite (mm):", "EditSchachtBreite", false, nullptr},
                  {"Schachthöhe (mm):", "EditSchachthöhe", false, nullptr},
                  {"Einstauhöhe (mm):", "EditSchachtEinstauhöhe", false, nullptr}});
    labelledRows(1, "PanelKonus", QStringLiteral("KONUSAUFBAU"), 235, TestWindowLayout::R(third - 245.0),
                 {{"Mit Konus:", "ComboKonus", true, "LabelMitKonus"},
                  {"Durchm. oben (mm):", "EditKonusOben", false, nullptr},
                  {"Durchm. unten (mm):", "EditKonusUnten", false, nullptr},
                  {"Höhe (mm):", "EditKonusHöhe", false, nullptr}});
    labelledRows(2, "PanelAusgleichringe", QStringLiteral("AUSGLEICHSRINGE"), 215, TestWindowLayout::R(third - 235.0),
                 {{"Mit Ausgleichringen:", "ComboAusgleichringe", true, nullptr},
                  {"Durchmesser (mm):", "EditAusgleichringeDurchmesser", false, nullptr},
                  {"Höhe (mm):", "EditAusgleichringeHöhe", false, nullptr}});
    ++row;

    TPlacedPanel data(grid, layout, name("PanelPrüfdaten"), QStringLiteral("PRÜFDATEN"), row++, 0, 3);
    const int leftWidth = TestWindowLayout::R(W / 2.0 - 290);
    const int rightLeft = TestWindowLayout::R(W / 2.0 + 345);
    const int rightWidth = TestWindowLayout::R(W / 2.0 - 365);
    // The allowed loss shows "litres / rate"; page 4's total is captioned in short.
    const char *const leftColumn[][2] = {
        {"zul. Wasserverl. (l / l/m²):", "EditZulässigerWasserVerlust"},
        {"Prüfoberfläche (m²):", "EditPrüfoberfläche"},
        {page == 4 ? "benetzt.Gesamtfläche (m²):" : "benetzte Gesamtfläche (m²):", "EditGesamtfläche"}};
    QList<std::pair<const char *, const char *>> rightColumn = {
        {"benetzte Grundfläche Schacht (m²):", "EditGrundfläche"},
        {"benetzte Mantelfläche Schacht (m²):", "EditMantelflächeSchacht"},
        {"benetzte Mantelfläche Konus (m²):", "EditMantelflächeKonus"},
        {"benetzte Mantelfläche Ausgleichringe (m²):", "EditMantelflächeAusgleichringe"}};
    for (int i = 0; i < 3; ++i)
        data.labelled<QLineEdit>(QString::fromUtf8(leftColumn[i][0]), name(leftColumn[i][1]), 25, 275, 40 + 32 * i,
                                 leftWidth, true)
            ->setReadOnly(true);
    for (int i = 0; i < rightColumn.size(); ++i)
        data.labelled<QLineEdit>(QString::fromUtf8(rightColumn[i].first), name(rightColumn[i].second), half + 25,
                                 rightLeft, 40 + 32 * i, rightWidth, true)
            ->setReadOnly(true);
    if (page == 1)
        data.labelled<QLineEdit>(QStringLiteral("benetzte Gesamtfläche Rohre (m²):"),
                                 QStringLiteral("EditGesamtflächeRohre"), half + 25, rightLeft, 40 + 32 * 4, rightWidth,
                                 true)
            ->setReadOnly(true);
    data.fit();

    QPushButton *next = addObjectPageButtons(grid, layout, page, row, 2, page == 1 || page == 4);
    layout->setRowStretch(row + 1, 1);
    connect(next, &QPushButton::clicked, this, [this, page] {
        if (page == 1)
            ButtonWeiterZurSchacht2OderMessungClick();
        else
            weiterMehrSonden(page);
    });

    for (QLineEdit *edit : texts) {
        substituteTyped(edit);
        touchField(edit);
    }
    for (const char *edit : ShaftDimensionEdits) {
        auto *field = objectControl<QLineEdit>(edit, page);
        digitsOnly(field);
        touchField(field);
    }
    for (const char *edit : ResultEdits)
        touchField(objectControl<QLineEdit>(edit, page));
}

void TWasserPrufungHauptForm::buildPipeBlocks(QWidget *grid, QGridLayout *layout, int &row)
{
    const int W = 1257;
    const int third = TestWindowLayout::R(W / 3.0);
    const int half = TestWindowLayout::R(W / 2.0);
    TPlacedPanel pipes(grid, layout, QStringLiteral("PanelRohre"), QStringLiteral("LEITUNGEN / ROHRE"), row++, 0, 3);
    pipes.captionAt(QStringLiteral("Nennweite (mm)"), 25, 40, QStringLiteral("LabelNennweite"));
    pipes.captionAt(QStringLiteral("Länge (m)"), third + 25, 40, QStringLiteral("LabelLänge"));
    pipes.captionAt(QStringLiteral("Fallstränge"), 2 * third + 25, 40, QStringLiteral("LabelFallstränge"));
    for (int type = 1; type <= 3; ++type) {
        const int top = 32 + 32 * type;
        pipes.captionAt(QStringLiteral("Typ %1 ").arg(type), 25, top + 3);
        auto *width =
            pipes.field<QLineEdit>(numbered("EditNennweiteTyp", type), 85, top, TestWindowLayout::R(W / 3.0 - 103));
        auto *metres =
            pipes.field<QLineEdit>(numbered("EditLängeTyp", type), third + 25, top, TestWindowLayout::R(W / 3.0 - 40));
        auto *stacks = pipes.field<QLineEdit>(numbered("EditFallsträngeTyp", type), 2 * third + 25, top,
                                              TestWindowLayout::R(W / 3.0 - 50));
        digitsOnly(width);
        digitsOnly(stacks);
        decimalsOnly(metres);
        for (QLineEdit *edit : {width, metres, stacks})
            touchField(edit);
    }
    pipes.fit();

    TPlacedPanel container(grid, layout, QStringLiteral("PanelFreispiegelbehälter"),
                           QStringLiteral("FREISPIEGELBEHÄLTER"), row++, 0, 3);
    container.captionAt(QStringLiteral("Messung mit Freispiegelbehälter:"), 25, 40,
                        QStringLiteral("LabelMessungFreispiegelbehälter"));
    container.field<QComboBox>(QStringLiteral("ComboMessungFreispiegelbehälter"), 25, 60, half - 40);
    container.captionAbove(QStringLiteral("Durchmesser Freispiegelbehälter (mm):"),
                           QStringLiteral("EditDurchmesserFreispiegelBehälter"), half + 25, 40);
    auto *diameter =
        container.field<QLineEdit>(QStringLiteral("EditDurchmesserFreispiegelBehälter"), half + 25, 60, half - 50);
    digitsOnly(diameter);
    touchField(diameter);
    container.fit();
}

void TWasserPrufungHauptForm::bindLogic(int page)
{
    auto combo = [this, page](const char *name) { return objectControl<QComboBox>(name, page); };
    auto onChoice = [this](QComboBox *list, std::function<void(FormState &)> handler) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, handler] { runLogic(handler); });
    };
    connect(combo("ComboForm"), &QComboBox::currentIndexChanged, this, [this, page] { ComboFormChange(page); });
    connect(combo("ComboKonus"), &QComboBox::currentIndexChanged, this, [this, page] { ComboKonusChange(page); });
    connect(combo("ComboAusgleichringe"), &QComboBox::currentIndexChanged, this,
            [this, page] { ComboAusgleichringeChange(page); });
    // The material lists take typed text as well as a choice.
    connect(combo("ComboMaterialSchacht"), &QComboBox::currentTextChanged, this,
            [this, page] { runLogic([page](FormState &f) { WasserGeometrie::ComboMaterialSchachtChange(f, page); }); });
    if (page == 1) {
        connect(combo("ComboMaterialRohre"), &QComboBox::currentTextChanged, this,
                [this] { runLogic([](FormState &f) { WasserGeometrie::ComboMaterialRohreChange(f); }); });
        onChoice(combo("ComboMessungFreispiegelbehälter"), [](FormState &f) {
            WasserGeometrie::ComboMessungFreispiegelbehälterChange(f, SettingsOptions.FreeLevelDiameter);
        });
    }
    QStringList entries;
    for (const char *edit : ShaftDimensionEdits)
        entries << onPage(edit, page);
    if (page == 1) {
        for (int type = 1; type <= 3; ++type)
            for (const char *edit : {"EditNennweiteTyp", "EditLängeTyp", "EditFallsträngeTyp"})
                entries << numbered(edit, type);
        entries << QStringLiteral("EditDurchmesserFreispiegelBehälter");
    }
    for (const QString &entry : entries) {
        const int recomputed = WasserGeometrie::seiteDesEintrags(entry);
        connect(findChild<QLineEdit *>(entry), &QLineEdit::textEdited, this,
                [this, recomputed] { BerechnenWerte(recomputed); });
    }
    if (page == 1)
        objectControl<QLineEdit>("EditSchachthöhe", 1)->installEventFilter(this);
}

bool TWasserPrufungHauptForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && watched == objectControl<QLineEdit>("EditSchachthöhe", 1))
        EditSchachthöheKeyUp();
    return TRunTestWindow::eventFilter(watched, event);
}

void TWasserPrufungHauptForm::EditSchachthöheKeyUp()
{
    // Any key in the field answers the yellow of the missing-height message.
    objectControl<QLineEdit>("EditSchachthöhe", 1)->setPalette(QPalette());
    runLogic([](FormState &f) { WasserGeometrie::EditSchachthöheKeyUp(f); });
}

// ---------------------------------------------------------------------------------------------
// Master page and navigation

void TWasserPrufungHauptForm::afterShow()
{
    TRunTestWindow::afterShow();
    zusammenfassungVerbinden();
}

void TWasserPrufungHauptForm::ButtonWeiterZurSeite2Click()
{
    if (!masterPageComplete())
        return;
    if (ComboPrüfnorm->currentIndex() == TWasserPruefnorm::NormSonderpruefung && !archiveMode() &&
        FreieEingabeWasserForm) {
        FreieEingabeWasserForm->setWasserFenster(this);
        FreieEingabeWasserForm->EditPrüfzeit->setTime(QTime(0, 30, 0));
        FreieEingabeWasserForm->EditBeruhigungszeit->setTime(QTime(0, 5, 0));
        ShowModal(FreieEingabeWasserForm);
    }
    enterObjectPages(objectControl<QLineEdit>("EditObjektart", 1));
}

void TWasserPrufungHauptForm::ButtonZurückZumSheet1Click()
{
    showPage(QStringLiteral("SheetStammdaten"));
}

void TWasserPrufungHauptForm::Button_ZusatlicherSchachtClick()
{
    if (!zusammenfassungVerbinden())
        return;
    ShowModal(FormZusatzlicherSchacht_Zusammenfassung);
}

// ---------------------------------------------------------------------------------------------
// The launcher's reset

void TWasserPrufungHauptForm::resetControlsForNewTest()
{
    EditAuftragsnummer->clear();
    EditAuftragsArt->clear();
    setItemIndex(ComboPrüfnorm, -1);
    for (int page = 1; page <= 4; ++page) {
        for (const char *edit : ObjectTextEdits)
            objectControl<QLineEdit>(edit, page)->clear();
        clearList(objectControl<QComboBox>("ComboMaterialSchacht", page));
        for (const char *combo : {"ComboKanalart", "ComboGrundwasser", "ComboVorfüllzeit", "ComboForm", "ComboKonus"})
            setItemIndex(objectControl<QComboBox>(combo, page), -1);
        for (const char *edit : ShaftDimensionEdits) {
            auto *field = objectControl<QLineEdit>(edit, page);
            field->clear();
            field->setEnabled(false);
        }
        for (const char *edit : ResultEdits)
            objectControl<QLineEdit>(edit, page)->clear();
    }
    for (const char *edit : {"EditAnfangsbezeichnung", "EditEndbezeichnung", "EditGesamtflächeRohre"})
        findChild<QLineEdit *>(QString::fromUtf8(edit))->clear();
    clearList(findChild<QComboBox *>(QStringLiteral("ComboMaterialRohre")));
    for (int type = 1; type <= 3; ++type) {
        findChild<QLineEdit *>(numbered("EditNennweiteTyp", type))->clear();
        findChild<QLineEdit *>(numbered("EditLängeTyp", type))->clear();
        findChild<QLineEdit *>(numbered("EditFallsträngeTyp", type))->setText(QStringLiteral("0"));
    }
    findChild<QLabel *>(QStringLiteral("LabelMessungStatus"))->setText(RunPreparationStatus);
    for (const char *panel :
         {"PanelStartdruck", "PanelEnddruck", "PanelDruckabfall", "PanelDruckabfallSOLL", "PanelPrüfergebnis"})
        findChild<QLabel *>(QString::fromUtf8(panel))->clear();
    clearEndPages();
}
