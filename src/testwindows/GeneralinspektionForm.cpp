/*
 * Assembles the separator inspection window on top of TRunTestWindow: master page, one page for
 * each of four objects, run pages, end pages and a page for taring a float. Controls are found by
 * object name, and the name helpers in GeneralinspektionStandards add the object number, so
 * building, binding and resetting must use the same helpers. Input changes pass through runLogic,
 * which lets a short-lived GeneralinspektionLogic work on a FormState of the window. In the
 * constructor the pages are built first, then the starting state is applied, and only then are the
 * logic's signals connected. From the master page the chosen standard leads either to the object
 * pages or to taring.
 */
#include "testwindows/GeneralinspektionForm.h"

#include "common/ArchiveState.h"
#include "common/TestRun.h"
#include "platform/Messages.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/NamedWidgets.h"
#include "standards/GeneralinspektionStandards.h"
#include "testrun/ChartModel.h"
#include "testrun/FloatTaring.h"
#include "testrun/LiveChartView.h"
#include "testrun/RunEngine.h"
#include "testwindows/GIObjektDatenForm1.h"
#include "testwindows/PhotoSlots.h"
#include "testwindows/RunAdapters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TGeneralinspektionForm *GeneralinspektionForm = nullptr;

using GeneralinspektionStandards::openingName;

using namespace RunWindowText;

namespace {

// Page layouts are designed for this grid width; the layout rules fit them on every resize.
constexpr int DesignWidth = 1257;

QString object(const char *name, int n)
{
    return GeneralinspektionStandards::objectName(QString::fromUtf8(name), n);
}

// Used for all four objects, both when the pages are built and when they are reset. The lookups
// are dereferenced unchecked, so a name added here needs a control on each object page.
const char *const ObjectTexts[] = {"EditObjektart",    "EditHersteller",  "EditPrüfzeichen",
                                   "EditEinbaustelle", "EditKomponenten", "EditWerkstoffe",
                                   "EditBaujahr",      "EditSonstiges",   "EditVisuelleBegutachtung"};

} // namespace

TGeneralinspektionForm::TGeneralinspektionForm(QWidget *parent)
    : TRunTestWindow(Design{QStringLiteral("GeneralinspektionForm"),
                            QStringLiteral("PeloDP - Modul: Generalinspektion"), QStringLiteral("MODUL: GI"),
                            QStringLiteral("LabelNormÜberschrift"), QStringLiteral("EditBetreiberAnscprechpartner"),
                            TestWindowLayout::Window::Separator, &ArchiveEdit.ArchiveEditGI,
                            QStringLiteral("GIPrufung"), QStringLiteral("GIID"), StatusLabel::GIWindow},
                     RunKind::Separator, RecordKind::Separator, parent)
    , m_taring(std::make_unique<FloatTaring>())
{
    // Relies on the base class listing this field sixth among the client fields. The static_cast
    // checks nothing at run time, so reordering that list would make this pointer refer to another
    // control.
    EditBetreiberAnscprechpartner = static_cast<QLineEdit *>(ClientFields[5]);
    // The launcher's number names the record, the protocol and its file: not the technician's to change.
    EditPrüfnummer->setReadOnly(true);
    findChild<QLabel *>(QStringLiteral("PanelStandortTitel"))->setText(QStringLiteral("ANLAGENSTANDORT"));
    // The pages must exist before the starting state is applied and before bindLogic runs, since
    // both look the controls up by name.
    for (int n = 1; n <= 4; ++n)
        buildObjectPage(n);
    buildRunPage();
    buildMultiRunPage();
    buildEndPage();
    buildMultiEndPage();
    buildTaringPage();

    // The logic's design state: lists with their items, every field enabled and empty.
    FormBinder::applyAll(this, GeneralinspektionStandards::initialControls());
    {
        // The protective-pipe test joins the list at start-up (the main window adds it).
        const QSignalBlocker blocker(ComboPrüfnorm);
        ComboPrüfnorm->clear();
        // The order of the items carries meaning: ButtonWeiterZurSeite2Click branches on positions
        // 4 and 6, so an inserted standard shifts both.
        ComboPrüfnorm->addItems(GeneralinspektionStandards::pruefnormDesignItems());
        // Adding items to an emptied combo box selects the first one. Going back to -1 restores
        // "nothing chosen", which the "Weiter" button tests for.
        ComboPrüfnorm->setCurrentIndex(-1);
        ComboPrüfnorm->setMaxVisibleItems(15);
    }
    // Connected only now, so that filling in the starting state does not run the logic once per
    // control.
    for (int n = 1; n <= 4; ++n)
        bindLogic(n);

    TimerTarierung = new QTimer(this);
    TimerTarierung->setObjectName(QStringLiteral("TimerTarierung"));
    // One tick per second. The timer is only prepared here and does not run yet; closing the
    // window stops it again.
    TimerTarierung->setInterval(1000);
    connect(TimerTarierung, &QTimer::timeout, this, &TGeneralinspektionForm::TimerTarierungTimer);
    connect(ButtonWeiterZurSeite2, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonWeiterZurSeite2Click);
    connect(ComboPrüfnorm, &QComboBox::currentIndexChanged, this,
            [this] { runLogic([](GeneralinspektionLogic &l) { l.ComboPrüfnormChange(); }); });
    // Closing stops the taring and the over-pressure alarm (it would sound on with no window to
    // end it), empties the probes' charts and lets the single chart scale its axis again.
    connect(this, &QDialog::finished, this, [this] {
        TimerTarierung->stop();
        m_alarmTimer->stop();
        for (int n = 1; n <= 4; ++n)
            m_charts.at(n)->clear();
        chart(0)->setPressureAxis(ChartAxisRule{});
    });
    showPage(QStringLiteral("SheetStammdaten"));
}

// Defaulted in this source file because FloatTaring is a complete type here, which std::unique_ptr
// needs in order to delete m_taring.
TGeneralinspektionForm::~TGeneralinspektionForm() = default;

// Each call builds a new GeneralinspektionLogic on the state taken from the window, so the logic
// remembers nothing between two calls. Whatever has to last must be in a control.
void TGeneralinspektionForm::runLogic(const std::function<void(GeneralinspektionLogic &)> &handler)
{
    FormBinder::run(this, [&handler](FormState &state) {
        GeneralinspektionLogic logic(state);
        handler(logic);
    });
}

// Builds the page of object `n`, 1 to 4, as four stacked panels (plant data, test data, regular
// openings, special structure) with a button row below. Positions are computed for DesignWidth.
// Input rules are attached at the end, because findChild can find the fields only once they exist.
void TGeneralinspektionForm::buildObjectPage(int n)
{
    static const char *const pages[] = {"SheetObjekt", "SheetObjekt2Sonden", "SheetObjekt3Sonden",
                                        "SheetObjekt4Sonden"};
    QGridLayout *layout = nullptr;
    // The grid number is one ahead of the object: object 1 lies in GridPanel2, object 4 in
    // GridPanel5.
    QWidget *grid = addPage(QString::fromUtf8(pages[n - 1]), QStringLiteral("GridPanel%1").arg(n + 1), &layout);
    const int W = DesignWidth;
    // Three columns across the design width of 1257: a third is 419, a field 379 wide, and the
    // last column starts at 863 and is 369 wide. It ends at 1232, which leaves the same margin of
    // 25 on the right as on the left.
    const int third = TestWindowLayout::R(W / 3.0);
    const int thirdWide = TestWindowLayout::R(W / 3.0 - 40);
    const int lastLeft = TestWindowLayout::R(2.0 * W / 3.0 + 25);
    const int lastWide = TestWindowLayout::R(W / 3.0 - 50);
    // The caption sits at `top` and its field 20 below. Callers step by 52 per pair, so four pairs
    // start at 40, 92, 144 and 196.
    auto above = [](TPlacedPanel &panel, const QString &caption, const QString &field, int left, int top, int width) {
        panel.captionAbove(caption, field, left, top);
        return panel.field<QLineEdit>(field, left, top + 20, width);
    };

    TPlacedPanel plant(grid, layout, object("PanelAnlagendaten", n),
                       n == 1 ? QStringLiteral("ANLAGENDATEN") : QStringLiteral("Objekt %1").arg(n), 0, 0);
    const char *const firstThird[][2] = {{"Objektart:", "EditObjektart"},
                                         {"Hersteller:", "EditHersteller"},
                                         {"Prüfzeichen:", "EditPrüfzeichen"},
                                         {"Einbaustelle:", "EditEinbaustelle"}};
    const char *const secondThird[][2] = {{"Komponenten:", "EditKomponenten"},
                                          {"Werkstoffe:", "EditWerkstoffe"},
                                          {"Baujahr:", "EditBaujahr"},
                                          {"Sonstiges:", "EditSonstiges"}};
    for (int i = 0; i < 4; ++i) {
        above(plant, QString::fromUtf8(firstThird[i][0]), object(firstThird[i][1], n), 25, 40 + 52 * i, thirdWide);
        above(plant, QString::fromUtf8(secondThird[i][0]), object(secondThird[i][1], n), third + 25, 40 + 52 * i,
              thirdWide);
    }
    plant.captionAt(QStringLiteral("Vorfüllzeit:"), lastLeft, 40, object("LabelVorfüllzeit", n));
    plant.field<QComboBox>(object("ComboVorfüllzeit", n), lastLeft, 60, lastWide);
    plant.captionAt(QStringLiteral("Mit Nachfüllen:"), lastLeft, 92, object("LabelMitNachfüllen", n));
    plant.field<QComboBox>(object("ComboMitNachfüllen", n), lastLeft, 112, lastWide);
    above(plant, QStringLiteral("Visuelle Begutachtung:"), object("EditVisuelleBegutachtung", n), lastLeft, 144,
          lastWide);
    auto *objectData = plant.field<QPushButton>(object("ButtonObjektdateneingeben", n), lastLeft, 196, lastWide, 30);
    objectData->setText(QStringLiteral("Objektdaten eingeben"));
    objectData->hide(); // the part-by-part description is not offered in any state of the window
    connect(objectData, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonObjektdateneingebenClick);
    plant.fit();

    TPlacedPanel data(grid, layout, object("PanelPrüfdaten", n),
                      n == 1 ? QStringLiteral("PRÜFDATEN") : QStringLiteral("Prüfdaten Sonde %1").arg(n), 1, 0);
    const int dataWidth = TestWindowLayout::R(W / 2.0 - 265);
    const int rightCaption = TestWindowLayout::R(W / 2.0) + 25;
    const int rightField = TestWindowLayout::R(W / 2.0 + 240);
    // Starting at 25 and 205 wide, the caption ends at 230, ahead of the field at 240.
    data.captionAt(QStringLiteral("zul. Wasserverlust (ml/h):"), 25, 43, object("LabelZulWasserverlustHoM", n))
        ->resize(205, 20);
    // Read-only stops typing but not setText or clear from code, so the value can still be filled
    // in and resetControlsForNewTest can empty it.
    data.field<QLineEdit>(object("EditZulWasserverlustHoM", n), 240, 40, dataWidth)->setReadOnly(true);
    data.labelled<QLineEdit>(QStringLiteral("zul. Wasserverlust (ml):"), object("EditZulWasserverlustML", n), 25, 240,
                             72, dataWidth)
        ->setReadOnly(true);
    data.labelled<QLineEdit>(QStringLiteral("Prüfoberfläche (m²):"), object("EditPrüfoberfläche", n), rightCaption,
                             rightField, 40, dataWidth, true)
        ->setReadOnly(true);
    data.labelled<QLineEdit>(QStringLiteral("Benetzte Fläche (m²):"), object("EditBenetzteFläche", n), rightCaption,
                             rightField, 72, dataWidth, true)
        ->setReadOnly(true);
    data.labelled<QLineEdit>(QStringLiteral("Prüfzeit (Std):"), GeneralinspektionStandards::testTimeName(n),
                             rightCaption, rightField, 104, dataWidth, true)
        ->setReadOnly(true);
    data.fit();

    static const char *const regularTitles[] = {"REGELFALL-WERTE", "Regelfall Sonde 2 ", "Regelfall Sonde 3",
                                                "Regelfall Sonde 4"};
    TPlacedPanel regular(grid, layout, object("PanelRegelfall", n), QString::fromUtf8(regularTitles[n - 1]), 2, 0);
    regular.captionAt(QStringLiteral("Form"), 25, 40, object("LabelForm", n))->resize(thirdWide, 20);
    regular.captionAt(QStringLiteral("Durchmesse/Länge (mm)"), third + 25, 40, object("LabelDurchmesserEinstieg", n))
        ->resize(thirdWide, 20);
    regular.captionAt(QStringLiteral("Breite (mm)"), lastLeft, 40, object("LabelBreiteEinstieg", n))
        ->resize(lastWide, 20);
    // The three openings stand at 64, 96 and 128. bindLogic derives the same names from `k` and
    // `n`, so the argument order of openingName must agree in both places.
    for (int k = 1; k <= 3; ++k) {
        const int top = 64 + 32 * (k - 1);
        regular
            .captionAt(QStringLiteral("Einstieg %1").arg(k), 25, top + 3,
                       openingName(QStringLiteral("LabelEinstieg"), k, n))
            ->resize(91, 20);
        // The combo starts at 126, which is 25 margin, 91 caption and 10 gap. Its width of 419 -
        // 91 - 50 = 278 ends it at 404, before the second column at 444.
        regular.field<QComboBox>(openingName(QStringLiteral("ComboEinstieg"), k, n), 126, top,
                                 TestWindowLayout::R(W / 3.0 - 91 - 50));
        regular.field<QLineEdit>(openingName(QStringLiteral("EditDurchmesserEinstieg"), k, n), third + 25, top,
                                 thirdWide);
        regular.field<QLineEdit>(openingName(QStringLiteral("EditBreiteEinstieg"), k, n), lastLeft, top, lastWide);
    }
    regular.fit();

    TPlacedPanel special(
        grid, layout, object("PanelSonderfall", n),
        n == 1 ? QStringLiteral("SONDERFALL / SCHACHTAUFBAU") : QStringLiteral("Sonderfall Sonde %1").arg(n), 3, 0);
    const QString plate = n == 1 ? QStringLiteral("Deckenplatte") : QStringLiteral("Übergangsplatte");
    const QString captions[] = {
        QStringLiteral("Behälterdurchmesser (mm): "), QStringLiteral("Behälterhöhe (mm): "),
        plate + QStringLiteral(" Durchm (mm): "),     plate + QStringLiteral(" Höhe (mm): "),
        QStringLiteral("Schachtringhöhe (mm): "),     QStringLiteral("Konusdurchm. oben (mm): "),
        QStringLiteral("Konushöhe (mm): "),           QStringLiteral("Deckelhöhe (mm): ")};
    // Paired with `captions` by index only, so the order of this list decides which field gets
    // which caption. It must hold at least eight names, as at() does not tolerate an index beyond
    // the end.
    const QStringList structure = GeneralinspektionStandards::structureFieldNames();
    const int quarterWide = TestWindowLayout::R(W / 4.0 - 50);
    // A quarter of the width is 314.25, so the four columns start at 25 and, before rounding, at
    // 339.25, 653.5 and 967.75.
    auto quarterLeft = [W](int k) { return k == 0 ? 25 : TestWindowLayout::R(k * W / 4.0 + 25); };
    QList<QLineEdit *> millimetres;
    // Eight fields in two rows of four: i = 5 gives column 5 % 4 = 1 and top 40 + 52 * (5 / 4) =
    // 92.
    for (int i = 0; i < 8; ++i)
        millimetres << above(special, captions[i], GeneralinspektionStandards::objectName(structure.at(i), n),
                             quarterLeft(i % 4), 40 + 52 * (i / 4), quarterWide);
    // Only object 1 has the two inlet fields. bindLogic makes the same distinction, and the two
    // must stay in step.
    if (n == 1) {
        millimetres << above(special, QStringLiteral("Höhe Zulauf Sohle (mm):"),
                             QStringLiteral("EditHoeheZulaufSchachtaufbau"), quarterLeft(0), 144, quarterWide)
                    << above(special, QStringLiteral("Durchmesser Zulauf (mm):"),
                             QStringLiteral("EditDurchmZulaufSchachtaufbau"), quarterLeft(1), 144, quarterWide);
    }
    special.fit();

    auto *buttons = new QWidget(grid);
    auto *buttonRow = new QGridLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    QPushButton *next = addObjectPageButtons(buttons, buttonRow, n, 0, 1, n == 1);
    layout->addWidget(buttons, 4, 0);
    layout->setRowStretch(5, 1);
    // `n` is captured by value because the button is pressed long after this call has returned.
    connect(next, &QPushButton::clicked, this, [this, n] { weiter(n); });

    for (const char *name : ObjectTexts) {
        auto *edit = objectControl<QLineEdit>(name, n);
        substituteTyped(edit);
        touchField(edit);
    }
    // The opening sizes join the list here, so that they get the same digits-only rule as the
    // structure fields.
    for (int k = 1; k <= 3; ++k) {
        millimetres << findChild<QLineEdit *>(openingName(QStringLiteral("EditDurchmesserEinstieg"), k, n))
                    << findChild<QLineEdit *>(openingName(QStringLiteral("EditBreiteEinstieg"), k, n));
    }
    for (QLineEdit *field : millimetres) {
        digitsOnly(field);
        touchField(field);
    }
}

// Connects the inputs of object `n` to the logic. Choosing an opening's shape passes the object
// number, while a typed dimension passes the name of its field, from which the logic has to work
// out the object.
void TGeneralinspektionForm::bindLogic(int n)
{
    // The prefill time and refill combos are connected for object 1 only; the handler takes no
    // object number.
    if (n == 1) {
        for (const char *name : {"ComboVorfüllzeit", "ComboMitNachfüllen"})
            connect(objectControl<QComboBox>(name, 1), &QComboBox::currentIndexChanged, this,
                    [this] { runLogic([](GeneralinspektionLogic &l) { l.ComboVorfüllzeitChange(); }); });
    }
    for (int k = 1; k <= 3; ++k) {
        connect(findChild<QComboBox *>(openingName(QStringLiteral("ComboEinstieg"), k, n)),
                &QComboBox::currentIndexChanged, this,
                [this, n] { runLogic([n](GeneralinspektionLogic &l) { l.einstiegChange(n); }); });
        for (const QString &base : {QStringLiteral("EditDurchmesserEinstieg"), QStringLiteral("EditBreiteEinstieg")}) {
            const QString name = openingName(base, k, n);
            // textEdited reports typing but not setText, so values that the logic writes into
            // these fields do not call it again. `name` is copied into both lambdas because the
            // loop variable is gone by the time they run.
            connect(findChild<QLineEdit *>(name), &QLineEdit::textEdited, this,
                    [this, name] { runLogic([name](GeneralinspektionLogic &l) { l.editTextChanged(name); }); });
        }
    }
    // Must cover the structure fields that buildObjectPage creates, including the two inlet fields
    // of object 1. A field left out can still be typed into, but the logic would not hear of it.
    QStringList fields;
    for (const QString &field : GeneralinspektionStandards::structureFieldNames())
        fields << GeneralinspektionStandards::objectName(field, n);
    if (n == 1)
        fields << QStringLiteral("EditHoeheZulaufSchachtaufbau") << QStringLiteral("EditDurchmZulaufSchachtaufbau");
    for (const QString &name : fields)
        connect(findChild<QLineEdit *>(name), &QLineEdit::textEdited, this,
                [this, name] { runLogic([name](GeneralinspektionLogic &l) { l.editTextChanged(name); }); });
}

void TGeneralinspektionForm::buildRunPage()
{
    RunPageDesign design;
    design.guardPanel = QStringLiteral("PanelDruckwächter");
    design.guardText = QStringLiteral("OK");
    design.valueText = QStringLiteral("Initialisiere ...");
    design.statusText = RunPreparationStatus;
    // The 00:05:00 is more than decoration: resetControlsForNewTest writes the same literal back
    // into PanelBeruhigungszeit, so change both together.
    design.panels = {
        {QStringLiteral("Stabilisierungszeit"), QStringLiteral("PanelBeruhigungszeit"), QStringLiteral("00:05:00"), {}},
        {QStringLiteral("Prüfzeit"), QStringLiteral("PanelPrüfzeit"), QStringLiteral("4:00:00"), {}},
        {QStringLiteral("Enddruck (mbar):"), QStringLiteral("PanelEnddruck"), {}, {}},
        {QStringLiteral("Startdruck (mbar):"), QStringLiteral("PanelStartdruck"), {}, {}},
        {QStringLiteral("Wasserverlust (ml):"), QStringLiteral("PanelDruckabfall"), {}, QStringLiteral("Panel31")},
        {QStringLiteral("zul. Wasserverlust (ml):"),
         QStringLiteral("PanelDruckabfallSOLL"),
         {},
         QStringLiteral("Panel40")},
        {QStringLiteral("Prüfergebnis:"), QStringLiteral("PanelPrüfergebnis"), {}, {}}};
    design.goCaption = QStringLiteral("Stabilisier. starten");
    design.buttonsEnabled = true;
    // The method here hides the base method of the same name, so the call has to be qualified.
    TRunTestWindow::buildRunPage(design);
}

void TGeneralinspektionForm::buildMultiRunPage()
{
    MultiRunPageDesign design;
    // %1 takes the probe number, as it does in the chart name, so ChartSonde%1 becomes ChartSonde2
    // for probe 2.
    design.probeCaption = QStringLiteral("Druck / Wasserverlust Sonde %1");
    design.chartName = QStringLiteral("ChartSonde%1");
    design.guardShowsProbe = true;
    design.times = {
        {QStringLiteral("Beruhigungszeit"), QStringLiteral("PanelBeruhigungszeit2"), QStringLiteral("-"), {}},
        {QStringLiteral("Prüfzeit"), QStringLiteral("PanelPrüfzeit2"), QStringLiteral("4:00:00"), {}}};
    design.goCaption = QStringLiteral("Prüfung starten");
    design.buttonsEnabled = true;
    TRunTestWindow::buildMultiRunPage(design);
}

namespace {

// The names of an end block: probe 0 the single-probe page, 1..4 a probe's block.
struct EndNames {
    int probe;
    // The two arguments are the name on the single page and the stem for the probes.
    // name("LabelPrüfergebnis", "LabelPrüfergebnisSonde") gives LabelPrüfergebnis for probe 0 and
    // LabelPrüfergebnisSonde3 for probe 3.
    QString operator()(const char *single, const char *perProbe) const
    {
        return probe == 0 ? QString::fromUtf8(single) : QString::fromUtf8(perProbe) + QString::number(probe);
    }
};

} // namespace

// Builds the same three panels for the single end page and for each probe's block, in the rows
// firstRow to firstRow + 2. It is a free function, so what needs the window's own helpers, photo
// slots and text field rules, comes in as callbacks.
static void buildSeparatorEndBlock(QWidget *grid, QGridLayout *layout, int probe, int firstRow,
                                   const std::function<void(QWidget *, int)> &addPhotos,
                                   const std::function<void(QLineEdit *)> &textField)
{
    const EndNames name{probe};
    const int W = DesignWidth;
    const int q = TestWindowLayout::R(W / 4.0);
    const int half = TestWindowLayout::R(W / 2.0);
    // Panels of probe 0 keep their plain name, those of probe 2 end in "Sonde2". This differs from
    // the fields, whose names EndNames forms.
    const QString suffix = probe == 0 ? QString() : QStringLiteral("Sonde%1").arg(probe);
    auto above = [](TPlacedPanel &panel, const QString &caption, const QString &field, int left, int top, int width,
                    const QString &captionName = QString()) {
        // The caption gets a name of its own only if one is passed; otherwise it stays as
        // captionAbove made it.
        QLabel *label = panel.captionAbove(caption, field, left, top);
        if (!captionName.isEmpty())
            label->setObjectName(captionName);
        auto *edit = panel.field<QLineEdit>(field, left, top + 20, width);
        return edit;
    };
    TPlacedPanel data(grid, layout, QStringLiteral("PanelPrüfdatenNachMessung") + suffix,
                      probe == 0 ? QStringLiteral("PRÜFDATEN NACH MESSUNG")
                                 : QStringLiteral("Prüfdaten nach Messung Sonde %1").arg(probe),
                      firstRow, 0);
    QLabel *caption = data.captionAt(QStringLiteral("Prüfergebnis:"), 25, 44,
                                     name("LabelPrüfergebnisTitel", "LabelPrüfergebnisTitelSonde"));
    // The font must be set and the label resized before the verdict is placed, because the
    // verdict's left edge comes from the caption's width: 120 pixels put it at 170.
    caption->setFont(bold(caption->font(), 12));
    caption->adjustSize();
    auto *verdict = data.field<QLabel>(name("LabelPrüfergebnis", "LabelPrüfergebnisSonde"), caption->width() + 50, 40,
                                       TestWindowLayout::R(W / 2.0 - 180), 30);
    verdict->setFont(bold(verdict->font(), 14));
    above(data, QStringLiteral("Wasserverlust (ml):"), name("EditWasserverlustIST", "EditWasserverlustIST"), 25, 80,
          TestWindowLayout::R(W / 2.0 - 50), probe == 0 ? QStringLiteral("LabelWasserverlustIST") : QString())
        ->setReadOnly(true);
    above(data, QStringLiteral("Startdruck (mbar):"), name("EditStartdruck", "EditStartdruck"), 25, 132, q - 50)
        ->setReadOnly(true);
    above(data, QStringLiteral("Enddruck (mbar):"), name("EditEnddruck", "EditEnddruck"), q + 25, 132, q - 50)
        ->setReadOnly(true);
    // The two stems differ: the single page uses EditPrüfzeitIST, the probes EditPrüfzeit1 to
    // EditPrüfzeit4. resetControlsForNewTest clears numbers 2 to 4 by that second stem.
    above(data, QStringLiteral("Prüfzeit (min):"), name("EditPrüfzeitIST", "EditPrüfzeit"), 25, 184,
          TestWindowLayout::R(W / 2.0 - 50))
        ->setReadOnly(true);
    data.fit();

    TPlacedPanel remarks(grid, layout, QStringLiteral("PanelSonstiges") + suffix,
                         probe == 0 ? QStringLiteral("SONSTIGES") : QStringLiteral("Sonstiges"), firstRow + 1, 0);
    // Only the two remark fields go through the callback; the measured values above are read-only
    // and take no typing.
    textField(above(remarks, QStringLiteral("Abschließende Bemerkungen:"),
                    name("EditBemerkung", "EditAbschließendeBemerkung"), 25, 40, half - 40));
    textField(above(remarks, QStringLiteral("Anwesende Personen:"),
                    name("EditAnwesendePersonen", "EditAnwesendePersonen"), half + 25, 40, half - 50));
    remarks.fit();

    // The slots carry their own heading.
    TPlacedPanel photos(grid, layout, QStringLiteral("PanelFotos") + suffix, QString(), firstRow + 2, 0);
    addPhotos(photos.frame(), probe);
    // This panel holds no placed fields from which fit() could be used as in the panels above, so
    // its height is set directly: the image height plus 190.
    photos.frame()->setMinimumHeight(TPhotoSlots::ImageHeight + 190);
}

void TGeneralinspektionForm::buildEndPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetEndeDerPrüfung"), QStringLiteral("GridPanel8"), &layout);
    // Probe 0 selects the names of the single page. The block fills rows 0 to 2, so the stretch
    // set on row 3 takes up the spare height below it.
    buildSeparatorEndBlock(
        grid, layout, 0, 0, [this](QWidget *panel, int probe) { addPhotoSlots(panel, probe, 40); },
        [this](QLineEdit *edit) {
            substituteTyped(edit);
            touchField(edit);
        });
    layout->setRowStretch(3, 1);
    const auto [protocol, done] = addEndButtons(false);
    connect(protocol, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonProtokollErzeugenClick);
    connect(done, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonPrüfungFertigClick);
}

void TGeneralinspektionForm::buildMultiEndPage()
{
    // The base class supplies a separate widget and layout for each probe, which is why each block
    // starts again at row 0.
    TRunTestWindow::buildMultiEndPage([this](QWidget *block, QGridLayout *layout, int probe) {
        buildSeparatorEndBlock(
            block, layout, probe, 0, [this](QWidget *panel, int p) { addPhotoSlots(panel, p, 40); },
            [this](QLineEdit *edit) {
                substituteTyped(edit);
                touchField(edit);
            });
    });
}

// Puts the float's description on the left and the measurement on the right. The measurement side
// is a plain grid with a running row number, unlike the placed panels of the other pages.
void TGeneralinspektionForm::buildTaringPage()
{
    QGridLayout *layout = nullptr;
    QWidget *grid = addPage(QStringLiteral("SheetSchwimmerTarierung"), QStringLiteral("GridPanel10"), &layout);
    const int W = DesignWidth;
    TPlacedPanel objectData(grid, layout, QStringLiteral("PanelTarierungObjektdaten"), QStringLiteral("Objektdaten"), 0,
                            0);
    const char *const texts[][2] = {{"Bezeichnung:", "EditTarierungBezeichnung"},
                                    {"Komponenten:", "EditTarierungKomponent"},
                                    {"Hersteller:", "EditTarierungHersteller"},
                                    {"Werkstoffe:", "EditTarierungWerkstoffe"},
                                    {"Dichteklasse:", "EditTarierungDichteklasse"},
                                    {"Prüfzeichen:", "EditTarierungPrufzeichen"},
                                    {"Baujahr:", "EditTarierungBaujahr"},
                                    {"Einbaustelle:", "EditTarierungEinbaustelle"},
                                    {"Sichtprüfung:", "EditTarierungSichtpruefung"},
                                    {"Sonstiges:", "EditTarierungSonstiges"}};
    // The count must equal the number of pairs above. Captions run from 40 to 40 + 52 * 9 = 508,
    // with each field 20 below its caption.
    for (int i = 0; i < 10; ++i) {
        const QString name = QString::fromUtf8(texts[i][1]);
        objectData.captionAbove(QString::fromUtf8(texts[i][0]), name, 25, 40 + 52 * i);
        auto *edit = objectData.field<QLineEdit>(name, 25, 60 + 52 * i, TestWindowLayout::R(W / 2.0 - 50));
        substituteTyped(edit);
        touchField(edit);
    }
    objectData.fit();

    auto *test = named<QFrame>(grid, QStringLiteral("PanelTarierungPrüfung"));
    test->setFrameShape(QFrame::StyledPanel);
    auto *testLayout = new QGridLayout(test);
    auto *heading = new QLabel(QStringLiteral("Prüfung"), test);
    heading->setFont(bold(heading->font(), 12));
    testLayout->addWidget(heading, 0, 0, 1, 2);
    auto *status = named<QLabel>(test, QStringLiteral("LabelStatusDerMessung"));
    status->setFont(bold(status->font(), 14));
    status->setAlignment(Qt::AlignCenter);
    status->setMinimumHeight(60);
    testLayout->addWidget(status, 1, 0, 1, 2);
    // Sketches of the three steps; one is shown at a time.
    const char *const images[][2] = {{"ImageBehaelterLeer", "Zylinder mit Wasser, ohne Schwimmer (h0)"},
                                     {"ImageKugelSchwimmt", "Schwimmer schwimmt (h1)"},
                                     {"ImageSchwimmerUntergetaucht", "Schwimmer untergetaucht (h2)"}};
    for (const auto &image : images) {
        auto *picture = named<QLabel>(test, QString::fromUtf8(image[0]));
        picture->setText(QString::fromUtf8(image[1]));
        picture->setAlignment(Qt::AlignCenter);
        picture->setFrameShape(QFrame::Box);
        picture->setMinimumHeight(60);
        // All three share cell (2, 0) and would lie on top of each other if shown together, so
        // they start hidden.
        picture->hide();
        testLayout->addWidget(picture, 2, 0, 1, 2);
    }
    // Rows 0 to 2 hold heading, status and sketches. `add` captures this counter by reference and
    // advances it, so the order of the calls below is the order on screen: current pressure in row
    // 3, temperature in 4, h0 to h2 in 5 to 7, and so on to the button in row 13.
    int row = 3;
    auto add = [&](const QString &caption, const QString &name, const QString &text) {
        return addValuePanel(test, testLayout, row++, {caption, name, text, QString()});
    };
    add(QStringLiteral("Druck aktuell"), QStringLiteral("PanelDruckAktuell"), QStringLiteral("-,- mbar"));
    auto *temperature = named<QLabel>(test, QStringLiteral("LabelTarierungTemp"));
    temperature->setText(QStringLiteral("-,- °C"));
    temperature->setAlignment(Qt::AlignCenter);
    testLayout->addWidget(temperature, row++, 1);
    add(QStringLiteral("Druck h0"), QStringLiteral("Panelh0"), QStringLiteral("-,- mbar"));
    add(QStringLiteral("Druck h1"), QStringLiteral("Panelh1"), QStringLiteral("-,- mbar"));
    add(QStringLiteral("Druck h2"), QStringLiteral("Panelh2"), QStringLiteral("-,- mbar"));
    add(QStringLiteral("Gewicht des Schwimmers"), QStringLiteral("PanelGewichtdesSchwimmers"), QStringLiteral("-,- g"));
    add(QStringLiteral("Dichte des Schwimmers"), QStringLiteral("PanelDichtedesSchwimmers"),
        QStringLiteral("-,- g/ml"));
    // Uses `row` without advancing it, so that the combo's panel, added with row++, lands beside
    // it. The cylinder diameter below follows the same pattern.
    testLayout->addWidget(new QLabel(QStringLiteral("Dichte Leichtflüssigkeit"), test), row, 0);
    auto *densityPanel = named<QFrame>(test, QStringLiteral("PanelDichteLeichtflüssigkeit"));
    auto *densityLayout = new QHBoxLayout(densityPanel);
    densityLayout->setContentsMargins(0, 0, 0, 0);
    auto *density =
        namedCombo(densityPanel, QStringLiteral("ComboDichte"),
                   {QStringLiteral("0,90 - 0,95"), QStringLiteral("0,85 - 0,90"), QStringLiteral("<0,85")}, 0);
    densityLayout->addWidget(density);
    testLayout->addWidget(densityPanel, row++, 1);
    add(QStringLiteral("Ergebnis"), QStringLiteral("PanelErgebnis"), QStringLiteral("Schwimmerdichte OK"));
    testLayout->addWidget(new QLabel(QStringLiteral("Durchm. Prüfzylinder (mm)"), test), row, 0);
    auto *diameter = named<QLineEdit>(test, QStringLiteral("EditTarierungDurchmesserZylinder"));
    diameter->setText(QStringLiteral("600"));
    digitsOnly(diameter);
    touchField(diameter);
    testLayout->addWidget(diameter, row++, 1);
    auto *measure = named<QPushButton>(test, QStringLiteral("ButtonTarierungMessen"));
    measure->setText(QStringLiteral("h0 - Messung starten"));
    measure->setMinimumHeight(44);
    measure->setFont(bold(measure->font(), 11));
    testLayout->addWidget(measure, row++, 0, 1, 2);
    // `row` is now 14, the first free row, which absorbs the spare height.
    testLayout->setRowStretch(row, 1);
    layout->addWidget(test, 0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    QPushButton *back =
        pageButton(grid, layout, QStringLiteral("Button6"), QStringLiteral("zurück"), 1, 0, Qt::AlignLeft);
    QPushButton *save = pageButton(grid, layout, QStringLiteral("ButtonTarierungSpeichernundProtokoll"),
                                   QStringLiteral("Protokoll und Speichern"), 1, 1, Qt::AlignRight);
    // Nothing has been measured when the page is built, so saving starts out disabled.
    save->setEnabled(false);
    layout->setRowStretch(2, 1);
    connect(back, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonZurückZumSheet1Click);
    connect(save, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonTarierungSpeichernundProtokollClick);
    connect(measure, &QPushButton::clicked, this, &TGeneralinspektionForm::ButtonTarierungMessenClick);
    // Connected after the combo has been filled and set to its first entry, so building the page
    // does not call ComboDichteChange.
    connect(density, &QComboBox::currentIndexChanged, this, &TGeneralinspektionForm::ComboDichteChange);
}

// ---------------------------------------------------------------------------------------------
// Master page and navigation

void TGeneralinspektionForm::ButtonWeiterZurSeite2Click()
{
    // Checks run in order, standard first and then inspector, and each failure shows one message
    // and leaves the master page open. Taring comes after both checks, so it needs an inspector
    // too.
    const int standard = ComboPrüfnorm->currentIndex();
    if (standard < 0) {
        MessageDlg(QStringLiteral("Bitte zu prüfende Norm auswählen!"), MsgDlgType::Warning, mbOK);
        return;
    }
    if (ComboPrüfer->currentText().isEmpty()) {
        MessageDlg(QStringLiteral("Bitte geben Sie einen Prüfer an!"), MsgDlgType::Warning, mbOK);
        return;
    }
    // Position 4 in the list goes to taring and returns here, so neither the standard's caption
    // nor the object page is touched.
    if (standard == 4) {
        startTaring();
        return;
    }
    if (auto *value = findChild<QLabel *>(QStringLiteral("LabelMesswertAnzeige"))) {
        // Puts the reading back to black in case an earlier run left it in another colour.
        // palette() returns a constant reference, hence the copy that is changed and set again.
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        value->setPalette(palette);
    }
    LabelNorm->setText(QStringLiteral("Norm: ") + ComboPrüfnorm->currentText());
    if (!archiveMode())
        EditBetreiberBezeichnungChange();
    showPage(QStringLiteral("SheetObjekt"));
    // The page is shown first so that the field is visible when it receives the focus. For
    // position 6 the focus is not moved.
    if (standard != 6)
        objectControl<QLineEdit>("EditObjektart", 1)->setFocus();
}

void TGeneralinspektionForm::ButtonZurückZumSheet1Click()
{
    showPage(QStringLiteral("SheetStammdaten"));
}

void TGeneralinspektionForm::ButtonObjektdateneingebenClick()
{
    // The dialog is reached through its global pointer, which is null until an instance has been
    // constructed; in that case nothing happens.
    if (GIObjektDatenForm1)
        ShowModal(GIObjektDatenForm1);
}

// ---------------------------------------------------------------------------------------------
// The launcher's reset

void TGeneralinspektionForm::resetControlsForNewTest()
{
    // The geometry inputs, the opening shapes, which object fields are enabled, the test times
    // of objects 2 to 4 and the run page's status stay as the last test left them: a new test
    // shows that set-up until a standard is chosen.
    EditAuftragsnummer->clear();
    EditAuftragsArt->clear();
    // With no standard selected, "Weiter" stops at its first check until the technician chooses
    // again.
    setItemIndex(ComboPrüfnorm, -1);
    // Clears the descriptive texts, both combos and four calculated values for all four objects,
    // whether or not the last test used them, so no object carries a description over.
    for (int n = 1; n <= 4; ++n) {
        for (const char *edit : ObjectTexts)
            objectControl<QLineEdit>(edit, n)->clear();
        for (const char *combo : {"ComboVorfüllzeit", "ComboMitNachfüllen"})
            setItemIndex(objectControl<QComboBox>(combo, n), -1);
        for (const char *edit :
             {"EditZulWasserverlustHoM", "EditZulWasserverlustML", "EditPrüfoberfläche", "EditBenetzteFläche"})
            objectControl<QLineEdit>(edit, n)->clear();
    }
    // Only the test time of object 1 is emptied, which is why it stands outside the loop.
    findChild<QLineEdit *>(GeneralinspektionStandards::testTimeName(1))->clear();
    // A run reads its stabilisation time from this panel; the last run left "Beendet" in it.
    findChild<QLabel *>(QStringLiteral("PanelBeruhigungszeit"))->setText(QStringLiteral("00:05:00"));
    // Copies the current rule and changes only the lower end, so its other settings survive. With
    // the minimum fixed at 0, a curve between 20 and 25 is drawn on an axis that starts at 0
    // rather than near 20. Closing the window replaces this rule with a default one, so it has to
    // be set again for each new test.
    ChartAxisRule axis = chart(0)->data().pressureAxis;
    axis.autoMinimum = false;
    axis.minimum = 0.0;
    chart(0)->setPressureAxis(axis);
    clearEndPages();
    // The measured test times of probes 2 to 4; probe 1's stays, as do the results, which a run
    // writes anew, and the float's description, which a further taring of the same float keeps.
    for (int probe = 2; probe <= 4; ++probe)
        findChild<QLineEdit *>(numbered("EditPrüfzeit", probe))->clear();
}
