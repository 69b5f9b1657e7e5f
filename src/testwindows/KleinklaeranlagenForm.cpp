#include "testwindows/KleinklaeranlagenForm.h"

#include "common/ArchiveState.h"
#include "common/TestRun.h"
#include "platform/Messages.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/NamedWidgets.h"
#include "reports/GIKKAProtocolOutput.h"
#include "standards/KleinklaeranlageStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/LiveChartView.h"
#include "testrun/RunEngine.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunAdapters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TKleinklaeranlagenForm *KleinklaeranlagenForm = nullptr;

using RunWindowText::numbered;

TKleinklaeranlagenForm::ProtocolBuilder TKleinklaeranlagenForm::buildProtocol =
    [](const RecordFieldSource &window, const ProtocolCompany &company, const ProtocolPictures &pictures) {
        ReportErstellenKKAPrufung(window, company, pictures);
    };

void TKleinklaeranlagenForm::makeSingleProtocol(const RecordFieldSource &fields)
{
    buildProtocol(fields, ProtocolCompany::fromSettings(), protocolPictures(0));
}

void TKleinklaeranlagenForm::makeProbeProtocols(const RecordFieldSource &fields)
{
    ReportErstellenKKAPrufungMehrSonden(fields, ProtocolCompany::fromSettings(),
                                        [this](int probe) { return protocolPictures(probe); });
}

namespace {

QString chamberName(const char *name, int chamber)
{
    return KleinklaeranlageStandards::chamberName(QString::fromUtf8(name), chamber);
}

const char *const DimensionEdits[] = {"EditSchachtDurchmesser", "EditSchachtBreite",  "EditSchachthöhe",
                                      "EditSchachtEinstauhöhe", "EditKonusOben",      "EditKonusUnten",
                                      "EditKonusHöhe",          "EditLängeZuleitung", "EditZuleitungNennweite"};

} // namespace

TKleinklaeranlagenForm::TKleinklaeranlagenForm(QWidget *parent)
    : TRunTestWindow(Design{QStringLiteral("KleinklaeranlagenForm"), QStringLiteral("PeloDP - Modul: Kleinkläranlagen"),
                            QStringLiteral("MODUL: KKA ALG"), QStringLiteral("LabelNormÜberschrift"),
                            QStringLiteral("EditBetreiberAnscprechpartner"), TestWindowLayout::Window::SmallPlant,
                            &ArchiveEdit.ArchiveEditKKA, QStringLiteral("KKAPrufung"), QStringLiteral("KKAID"),
                            StatusLabel::KKAWindow},
                     RunKind::SmallPlant, RecordKind::SmallPlant, parent)
{
    EditBetreiberAnscprechpartner = static_cast<QLineEdit *>(ClientFields[5]);
    ComboPrüfnorm->addItems(KleinklaeranlageStandards::pruefnormItems());
    ComboPrüfnorm->setCurrentIndex(-1);
    for (int chamber = 1; chamber <= 4; ++chamber)
        buildChamberPage(chamber);
    buildRunPage();
    buildMultiRunPage();
    buildEndPage();
    buildMultiEndPage();

    // The logic's design state: lists with their items, every field enabled and empty.
    FormBinder::applyAll(this, KleinklaeranlageStandards::initialControls());
    for (int chamber = 2; chamber <= 4; ++chamber) {
        auto *prefill = chamberControl<QComboBox>("ComboVorfüllzeit", chamber);
        prefill->addItems({QStringLiteral("Ja"), QStringLiteral("Nein")});
        prefill->setCurrentIndex(-1);
    }
    for (int chamber = 1; chamber <= 4; ++chamber)
        bindLogic(chamber);

    connect(ButtonWeiterZurSeite2, &QPushButton::clicked, this, &TKleinklaeranlagenForm::ButtonWeiterZurSeite2Click);
    connect(ComboPrüfnorm, &QComboBox::currentIndexChanged, this,
            [this] { runLogic([](KleinklaeranlageLogic &l) { l.ComboPrüfnormChange(ArchiveEdit.ArchiveEditKKA); }); });
    showPage(QStringLiteral("SheetStammdaten"));
}

TKleinklaeranlagenForm::~TKleinklaeranlagenForm() = default;

void TKleinklaeranlagenForm::runLogic(const std::function<void(KleinklaeranlageLogic &)> &handler)
{
    FormBinder::run(this, [&handler](FormState &state) {
        KleinklaeranlageLogic logic(state);
        handler(logic);
    });
}

void TKleinklaeranlagenForm::buildChamberPage(int chamber)
{
    static const char *const pages[] = {"SheetObjekt", "SheetObjekt2Sonden", "SheetObjekt3Sonden",
                                        "SheetObjekt4Sonden"};
    QGridLayout *layout = nullptr;
    QWidget *grid =
        addPage(QString::fromUtf8(pages[chamber - 1]), QStringLiteral("GridPanel%1").arg(chamber + 1), &layout);
    const int W = 1257;
    const int half = TestWindowLayout::R(W / 2.0);
    const int third = TestWindowLayout::R(W / 3.0);
    auto name = [chamber](const char *base) { return chamberName(base, chamber); };

    TPlacedPanel object(
        grid, layout, name("PanelObjekt"),
        chamber == 1 ? QStringLiteral("OBJEKTDATEN") : QStringLiteral("OBJEKTDATEN KAMMER %1").arg(chamber), 0, 0, 3);
    auto above = [&](TPlacedPanel &panel, const QString &caption, const char *field, int left, int top, int width) {
        panel.captionAbove(caption, name(field), left, top);
        return panel.field<QLineEdit>(name(field), left, top + 20, width);
    };
    QList<QLineEdit *> texts;
    texts << above(object, QStringLiteral("Objektart:"), "EditObjektart", 25, 40, half - 40)
          << above(object, QStringLiteral("Hersteller"), "EditHersteller", 25, 92, half - 40)
          << above(object, QStringLiteral("Typ"), "EditTyp", 25, 144, half - 40)
          << above(object, QStringLiteral("Baujahr:"), "EditBaujahr", half + 25, 40, half - 50);
    object.captionAbove(QStringLiteral("Vorfüllzeit:"), name("ComboVorfüllzeit"), half + 25, 92)
        ->setObjectName(chamber == 1 ? QStringLiteral("Label25") : numbered("LabelVorfüllzeit", chamber));
    object.field<QComboBox>(name("ComboVorfüllzeit"), half + 25, 112, half - 50);
    texts << above(object, QStringLiteral("Sonstiges:"), "EditSonstiges", half + 25, 144, half - 50);
    object.fit();

    auto row = [&](TPlacedPanel &panel, const QString &caption, const char *field, int fieldLeft, int top, int width,
                   bool combo, const char *captionName = nullptr) -> QWidget * {
        panel.captionAt(caption, 25, top + 3, captionName ? name(captionName) : QString())->resize(fieldLeft - 31, 20);
        if (combo)
            return panel.field<QComboBox>(name(field), fieldLeft, top, width);
        return panel.field<QLineEdit>(name(field), fieldLeft, top, width);
    };
    // The tank, cone and inlet blocks: captions at the left, fields from `fieldLeft` on.
    struct Row {
        const char *caption;
        const char *field;
        bool combo;
        const char *captionName;
    };
    auto block = [&](const char *panelName, const QString &title, int column, int fieldLeft, int width,
                     std::initializer_list<Row> rows) {
        TPlacedPanel panel(grid, layout, name(panelName), title, 1, column);
        int top = 40;
        for (const Row &r : rows) {
            row(panel, QString::fromUtf8(r.caption), r.field, fieldLeft, top, width, r.combo, r.captionName);
            top += 32;
        }
        panel.fit();
    };
    block("PanelBehälter", QStringLiteral("BEHÄLTER"), 0, 215, TestWindowLayout::R(third - 225.0),
          {{"Material:", "ComboMaterialSchacht", true, nullptr},
           {"Form:", "ComboForm", true, nullptr},
           {"Durchmesser (mm):", "EditSchachtDurchmesser", false, "LabelSchachtDurchmesser"},
           {"Breite (mm):", "EditSchachtBreite", false, nullptr},
           {"Schachthöhe (mm):", "EditSchachthöhe", false, nullptr},
           {"Einstauhöhe (mm):", "EditSchachtEinstauhöhe", false, nullptr}});
    block("PanelKonus", QStringLiteral("KONUSAUFBAU"), 1, 235, TestWindowLayout::R(third - 245.0),
          {{"Mit Konus:", "ComboKonus", true, nullptr},
           {"Durchmesser oben (mm):", "EditKonusOben", false, nullptr},
           {"Durchmesser unten (mm):", "EditKonusUnten", false, nullptr},
           {"Höhe (mm):", "EditKonusHöhe", false, nullptr}});
    block("PanelZuleitung", QStringLiteral("ZULEITUNG"), 2, 215, TestWindowLayout::R(third - 235.0),
          {{"Material:", "ComboMaterialZuleitung", true, nullptr},
           {"Länge (m):", "EditLängeZuleitung", false, nullptr},
           {"Nennweite (mm):", "EditZuleitungNennweite", false, nullptr}});

    TPlacedPanel data(grid, layout, name("PanelPrüfdaten"),
                      chamber == 1 ? QStringLiteral("PRÜFDATEN") : QStringLiteral("Prüfdaten Schacht %1").arg(chamber),
                      2, 0, 3);
    const int leftWidth = TestWindowLayout::R(W / 2.0 - 340);
    const int rightLeft = TestWindowLayout::R(W / 2.0 + 345);
    const int rightWidth = TestWindowLayout::R(W / 2.0 - 365);
    // The allowed losses show "litres / rate".
    const char *const leftColumn[][2] = {{"zul. Wasserverl. Behälter (l / l/m²):", "EditZulWasserverlustBehälter"},
                                         {"zul. Wasserverl. Zuleitung (l / l/m²):", "EditZulWasserverlustZuleitung"},
                                         {"zul. Wasserverl. Gesamt (l / l/m²):", "EditZulässigerWasserVerlustGesamt"},
                                         {"Prüfoberfläche (m²):", "EditPrüfoberfläche"}};
    const char *const rightColumn[][2] = {{"benetzte Grundfl. Behälter (m²):", "EditGrundfläche"},
                                          {"benetzte Mantelfl. Behälter (m²):", "EditMantelflächeSchacht"},
                                          {"benetzte Mantelfläche Konus (m²):", "EditMantelflächeKonus"},
                                          {"benetzte Gesamtfläche (m²):", "EditBenetzteGesamtfläche"}};
    for (int i = 0; i < 4; ++i) {
        data.labelled<QLineEdit>(QString::fromUtf8(leftColumn[i][0]), name(leftColumn[i][1]), 25, 315, 40 + 32 * i,
                                 leftWidth, true)
            ->setReadOnly(true);
        data.labelled<QLineEdit>(QString::fromUtf8(rightColumn[i][0]), name(rightColumn[i][1]), half + 25, rightLeft,
                                 40 + 32 * i, rightWidth, true)
            ->setReadOnly(true);
    }
    data.fit();

    // The back buttons of chambers 2 to 4 lead to the previous chamber, as in the water window.
    QPushButton *next = addObjectPageButtons(grid, layout, chamber, 3, 2, chamber == 1);
    layout->setRowStretch(4, 1);
    connect(next, &QPushButton::clicked, this, [this, chamber] { weiter(chamber); });

    for (QLineEdit *edit : texts) {
        substituteTyped(edit);
        touchField(edit);
    }
    for (const char *edit : DimensionEdits) {
        auto *field = chamberControl<QLineEdit>(edit, chamber);
        digitsOnly(field);
        touchField(field);
    }
}

void TKleinklaeranlagenForm::bindLogic(int chamber)
{
    auto combo = [this, chamber](const char *name) { return chamberControl<QComboBox>(name, chamber); };
    connect(combo("ComboMaterialSchacht"), &QComboBox::currentIndexChanged, this,
            [this, chamber] { runLogic([chamber](KleinklaeranlageLogic &l) { l.materialChange(chamber); }); });
    connect(combo("ComboForm"), &QComboBox::currentIndexChanged, this,
            [this, chamber] { runLogic([chamber](KleinklaeranlageLogic &l) { l.formChange(chamber); }); });
    connect(combo("ComboKonus"), &QComboBox::currentIndexChanged, this,
            [this, chamber] { runLogic([chamber](KleinklaeranlageLogic &l) { l.konusChange(chamber); }); });
    for (const char *edit : DimensionEdits) {
        const QString name = chamberName(edit, chamber);
        connect(chamberControl<QLineEdit>(edit, chamber), &QLineEdit::textEdited, this,
                [this, name] { runLogic([name](KleinklaeranlageLogic &l) { l.editTextChanged(name); }); });
    }
}

// ---------------------------------------------------------------------------------------------
// Master page and navigation

void TKleinklaeranlagenForm::ButtonWeiterZurSeite2Click()
{
    if (masterPageComplete())
        enterObjectPages(chamberControl<QLineEdit>("EditObjektart", 1));
}

void TKleinklaeranlagenForm::ButtonZurückZumSheet1Click()
{
    showPage(QStringLiteral("SheetStammdaten"));
}

// ---------------------------------------------------------------------------------------------
// The launcher's reset

void TKleinklaeranlagenForm::resetControlsForNewTest()
{
    EditAuftragsnummer->clear();
    EditAuftragsArt->clear();
    setItemIndex(ComboPrüfnorm, -1);
    for (int chamber = 1; chamber <= 4; ++chamber) {
        for (const char *edit : {"EditObjektart", "EditHersteller", "EditTyp", "EditBaujahr", "EditSonstiges"})
            chamberControl<QLineEdit>(edit, chamber)->clear();
        setItemIndex(chamberControl<QComboBox>("ComboVorfüllzeit", chamber), -1);
    }
    runLogic([](KleinklaeranlageLogic &l) { l.clearChambers(); });
    findChild<QLabel *>(QStringLiteral("LabelMessungStatus"))->setText(RunPreparationStatus);
    clearEndPages();
}
