/*
 * Builds a dialog that describes a separator object part by part and connects its controls to
 * GIObjektDatenLogic. The widgets are laid out in code, and their object names are the link to the
 * logic: FormBinder copies between widgets and FormState by those names. Each user action goes
 * through run(), which reads this dialog and the separator window into two states, calls a handler
 * of the logic and applies both states back. The logic works on the two state members it received
 * at construction, so it sees what run() has just read.
 */
#include "testwindows/GIObjektDatenForm1.h"

#include "platform/dialogs/FormBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGIObjektDatenForm1 *GIObjektDatenForm1 = nullptr;

namespace {

// Takes two neighbouring grid columns: with column 2 the caption sits in 2 and the field in 3.
// `labelName` is given only where the caption itself must be reachable by name.
QLineEdit *addEdit(QGridLayout *grid, int row, int column, const QString &label, const QString &name, QWidget *owner,
                   const QString &labelName = QString())
{
    auto *caption = new QLabel(label, owner);
    if (!labelName.isEmpty())
        caption->setObjectName(labelName);
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

QCheckBox *addCheck(QGridLayout *grid, int row, int column, const QString &text, const QString &name, QWidget *owner)
{
    auto *check = new QCheckBox(text, owner);
    check->setObjectName(name);
    // Spans two columns, the width of one caption and field pair, so check boxes at columns 0 and
    // 2 line up with the fields below them.
    grid->addWidget(check, row, column, 1, 2);
    return check;
}

} // namespace

// Both states are declared ahead of m_logic in the class, so they exist by the time it is
// constructed with them. Keep that order, since members are initialised in order of declaration.
TGIObjektDatenForm1::TGIObjektDatenForm1(QWidget *separatorWindow, QWidget *parent)
    : QDialog(parent)
    , m_separatorWindow(separatorWindow)
    , m_state(GIObjektDatenLogic::initialControls())
    , m_logic(m_state, m_separatorState)
{
    setObjectName(QStringLiteral("GIObjektDatenForm1"));
    setWindowTitle(QStringLiteral("GI Objektdaten"));
    setWindowFlag(Qt::Tool);
    if (!GIObjektDatenForm1)
        GIObjektDatenForm1 = this;

    auto *grid = new QGridLayout;
    struct PartRow {
        const char *present, *presentText, *square, *diameter, *height, *width;
    };
    // These names must match the logic's control names letter for letter;
    // EditDeckenplatteDurchmesser, for example, has no trailing 1. They contain umlauts, hence
    // fromUtf8 when they are used.
    const PartRow parts[] = {
        {"CheckDeckelJA1", "Deckel vorhanden", "CheckDeckelEckig1", "EditDurchmesserDeckel1", "EditHöheDeckel1",
         "EditDeckelBreite1"},
        {"CheckSchachtringJA1", "Schachtringe vorhanden", "CheckSchachtringEckig1", "EditSchachtringDurchmesser1",
         "EditSchachtringHöhe1", "EditSchachtringBreite1"},
        {"CheckDeckenplatteJA1", "Deckenplatte vorhanden", "CheckDeckenplatteEckig1", "EditDeckenplatteDurchmesser",
         "EditDeckenplatteHöhe1", "EditDeckenplatteBreite1"},
        {"CheckAusgleichsringeJA1", "Ausgleichsringe vorhanden", "CheckAusgleichsringeEckig1",
         "EditAusgleichsringeDurchmesser1", "EditAusgleichsringeHöhe1", "EditAusgleichsringeBreite1"},
        {"CheckMonolithJA1", "Monolith vorhanden", "CheckMonolithEckig1", "EditMonolithDurchmesser1",
         "EditMonolithHöhe1", "EditMonolithBreite1"},
    };
    QList<QCheckBox *> checks;
    QList<QLineEdit *> dimensions;
    // Each of the five parts takes two rows, checks above and dimensions below. The parts fill
    // rows 0 to 9, the cone rows 10 and 11, and the fill height row 12.
    int row = 0;
    for (const PartRow &part : parts) {
        checks << addCheck(grid, row, 0, QString::fromUtf8(part.presentText), QString::fromUtf8(part.present), this);
        checks << addCheck(grid, row, 2, QStringLiteral("Eckig"), QString::fromUtf8(part.square), this);
        ++row;
        dimensions << addEdit(grid, row, 0, QStringLiteral("Durchmesser/Länge (mm):"), QString::fromUtf8(part.diameter),
                              this);
        dimensions << addEdit(grid, row, 2, QStringLiteral("Höhe (mm):"), QString::fromUtf8(part.height), this);
        dimensions << addEdit(grid, row, 4, QStringLiteral("Breite (mm):"), QString::fromUtf8(part.width), this);
        ++row;
    }
    checks << addCheck(grid, row, 0, QStringLiteral("Konus vorhanden"), QStringLiteral("CheckKonusJA1"), this);
    checks << addCheck(grid, row, 2, QStringLiteral("halber Konus"), QStringLiteral("CheckhalberKonus1"), this);
    ++row;
    dimensions << addEdit(grid, row, 0, QStringLiteral("Durchm. unten (mm):"), QStringLiteral("EditKonusUnten1"), this);
    dimensions << addEdit(grid, row, 2, QStringLiteral("Durchm. oben (mm):"), QStringLiteral("EditKonusOben1"), this);
    // Kept out of `dimensions`, so typing here does not recalculate at each key; its own
    // connection below waits until editing is finished.
    QLineEdit *coneThird =
        addEdit(grid, row, 4, QStringLiteral("Länge Schräge (mm):"), QStringLiteral("EditKonusSchrägeHöhe1"), this,
                QStringLiteral("LabelKonusSchrägeHöhe1"));
    ++row;
    // The returned field is not collected, so changing the fill height triggers no calculation by
    // itself.
    addEdit(grid, row, 0, QStringLiteral("Füllhöhe (mm):"), QStringLiteral("EditFüllHöhe1"), this);
    auto *openingsLabel = new QLabel(QStringLiteral("Anzahl Öffnungen:"), this);
    auto *openings = new QComboBox(this);
    openings->setObjectName(QStringLiteral("ComboAnzahlÖffnungen"));
    grid->addWidget(openingsLabel, row, 2);
    grid->addWidget(openings, row, 3);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ok, 0, Qt::AlignRight);

    // The design state comes from the logic; the binder lays it onto the widgets.
    for (const QString &name : m_state.names()) {
        const FormState::Control control = m_state.control(name);
        m_state.setEnabled(name, control.enabled);
        m_state.setChecked(name, control.checked);
        m_state.setText(name, control.text);
        if (!control.items.isEmpty()) {
            // The items go in before the index, because the index refers to a position in that
            // list.
            m_state.setItems(name, control.items);
            m_state.setItemIndex(name, control.index);
        }
    }
    FormBinder::apply(this, m_state);

    // clicked and textEdited fire for user actions, not for setChecked or setText. The values that
    // run() writes back therefore do not start the handlers again.
    for (QCheckBox *check : checks)
        connect(check, &QCheckBox::clicked, this, &TGIObjektDatenForm1::CheckDeckelJA1Click);
    for (QLineEdit *edit : dimensions)
        connect(edit, &QLineEdit::textEdited, this, &TGIObjektDatenForm1::Berechnen);
    connect(coneThird, &QLineEdit::editingFinished, this, &TGIObjektDatenForm1::Berechnen);
    connect(ok, &QPushButton::clicked, this, &TGIObjektDatenForm1::ButtonOKClick);
}

TGIObjektDatenForm1::~TGIObjektDatenForm1()
{
    if (GIObjektDatenForm1 == this)
        GIObjektDatenForm1 = nullptr;
}

void TGIObjektDatenForm1::run(const std::function<void()> &handler)
{
    // Both reads must come before the handler, as the logic works on the states and does not look
    // at the widgets. From the separator window only the controls listed by separatorControls()
    // are read.
    FormBinder::read(this, m_state);
    if (m_separatorWindow)
        FormBinder::read(m_separatorWindow, m_separatorState, GIObjektDatenLogic::separatorControls());
    handler();
    FormBinder::apply(this, m_state);
    // Without a separator window the recorded changes are taken and discarded, so they do not pile
    // up in the state from one call to the next.
    if (m_separatorWindow)
        FormBinder::apply(m_separatorWindow, m_separatorState);
    else
        m_separatorState.takeChanged();
}

void TGIObjektDatenForm1::CheckDeckelJA1Click()
{
    run([this] { m_logic.CheckDeckelJA1Click(); });
}

void TGIObjektDatenForm1::Berechnen()
{
    run([this] { m_logic.Berechnen(); });
}

void TGIObjektDatenForm1::ButtonOKClick()
{
    GIObjektDatenLogic::OkResult result;
    // run() finishes before it returns, so capturing the local `result` by reference is sound, and
    // the widgets already show the logic's changes when the dialog closes or moves the focus.
    run([&] { result = m_logic.ButtonOKClick(); });
    if (result.close) {
        accept();
        return;
    }
    // When the dialog may not close, the logic names the control to go to. If no widget has that
    // name, the focus stays where it is.
    if (auto *focus = findChild<QWidget *>(result.focus))
        focus->setFocus();
}

// Centres the dialog on the parent's top-level window. With that window's centre at (800, 500) and
// a dialog of 600 x 400, rect().center() is (299, 199) and the top left corner goes to (501, 301).
// This happens on show because the dialog has its final size by then; without a parent the
// placement is left to the platform.
void TGIObjektDatenForm1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        const QWidget *main = owner->window();
        move(main->geometry().center() - rect().center());
    }
}
