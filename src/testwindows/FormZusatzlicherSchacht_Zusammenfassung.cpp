/*
 * Keeps a grid of the extra shafts and areas of one test, with two totals below it, and hands
 * adding, editing and deleting to `Logik` and three entry dialogs. Data flows one way: ListeLaden
 * has `Logik` fill its list for the current test number, and gridFuellen redraws the grid and
 * totals from that list alone. A click on a row puts the row's hidden ID into Logik.SchaechtID;
 * the edit and delete handlers pass no row of their own, so a choice has to travel through that
 * field. Owners set the callbacks `Prüfnummer` and `WasserSeite1Berechnen` before showing the
 * window; an unset one yields an empty number or is skipped.
 */
#include "testwindows/FormZusatzlicherSchacht_Zusammenfassung.h"

#include "common/ArchiveState.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"
#include "testwindows/FormZusaetzlicheFlaecheErfassen.h"
#include "testwindows/FormZusaetzlichenSchachtErfassen.h"
#include "testwindows/FormZusaetzlicherSchacht_Auswahl.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Points to the instance that was constructed while it was null. A further instance leaves it
// alone, and the destructor clears it only if it points to the object being destroyed, so deleting
// a second window does not unregister the first.
TFormZusatzlicherSchacht_Zusammenfassung *FormZusatzlicherSchacht_Zusammenfassung = nullptr;

namespace {

QPushButton *knopf(const QString &name, const QString &hinweis, QWidget *parent)
{
    auto *button = new QPushButton(hinweis, parent);
    button->setObjectName(name);
    button->setToolTip(hinweis);
    // A QPushButton inside a QDialog is auto-default unless told otherwise, so without this Enter
    // could press one of the buttons, the delete button included.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Qt::CustomizeWindowHint switches the default title bar hints off and only the title is asked for
// again, so no close button is requested. That matches the empty reject(), which makes Escape do
// nothing and leaves accept() as the way out.
TFormZusatzlicherSchacht_Zusammenfassung::TFormZusatzlicherSchacht_Zusammenfassung(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormZusatzlicherSchacht_Zusammenfassung"));
    setWindowTitle(QStringLiteral("Zusätzliche Schächte/benetzte Flächen"));
    if (!FormZusatzlicherSchacht_Zusammenfassung)
        FormZusatzlicherSchacht_Zusammenfassung = this;

    auto *ueberschrift = new QLabel(QStringLiteral("Weitere Schächte / benetzte Flächen"), this);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnCount(5);
    StringGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Bezeichnung"), QStringLiteral("Art"),
                                            QStringLiteral("Benetzte Fläche in m²"),
                                            QStringLiteral("Prüfoberfläche in m²")});
    // An empty list is shown as one blank row rather than none; gridFuellen keeps the same
    // minimum.
    StringGrid1->setRowCount(1);
    // Column 0 carries the record ID. Hiding it keeps it from the user, yet its items stay
    // readable for StringGrid1Click.
    StringGrid1->setColumnHidden(0, true);

    scGPCharGlyphButton1 =
        knopf(QStringLiteral("scGPCharGlyphButton1"), QStringLiteral("Neue Fläche hinzufügen"), this);
    scGPCharGlyphButton2 =
        knopf(QStringLiteral("scGPCharGlyphButton2"), QStringLiteral("Ausgewählte Fläche bearbeiten"), this);
    scGPCharGlyphButton3 =
        knopf(QStringLiteral("scGPCharGlyphButton3"), QStringLiteral("Ausgewählte Fläche löschen"), this);
    scGPCharGlyphButton4 =
        knopf(QStringLiteral("scGPCharGlyphButton4"), QStringLiteral("Werte übernehmen und Fenster schließen"), this);
    scGPLabel1 = new QLabel(QStringLiteral("Benetzte Fläche Gesamt: 0,00 m²"), this);
    scGPLabel1->setObjectName(QStringLiteral("scGPLabel1"));
    scGPLabel2 = new QLabel(QStringLiteral("Prüfoberfläche Gesamt: 0,00 m²"), this);
    scGPLabel2->setObjectName(QStringLiteral("scGPLabel2"));

    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *button : {scGPCharGlyphButton1, scGPCharGlyphButton2, scGPCharGlyphButton3})
        knoepfe->addWidget(button);
    knoepfe->addStretch();
    knoepfe->addWidget(scGPCharGlyphButton4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ueberschrift);
    layout->addWidget(StringGrid1);
    layout->addWidget(scGPLabel1);
    layout->addWidget(scGPLabel2);
    layout->addLayout(knoepfe);

    // Created once and reused at each opening. They are children of this window, so Qt deletes
    // them together with it.
    Auswahl = new TFormZusaetzlicherSchacht_Auswahl(this);
    SchachtErfassen = new TFormZusaetzlichenSchachtErfassen(this);
    FlaecheErfassen = new TFormZusaetzlicheFlaecheErfassen(this);

    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { StringGrid1Click(row); });
    connect(scGPCharGlyphButton1, &QPushButton::clicked, this,
            &TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton1Click);
    connect(scGPCharGlyphButton2, &QPushButton::clicked, this,
            &TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton2Click);
    connect(scGPCharGlyphButton3, &QPushButton::clicked, this,
            &TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton3Click);
    connect(scGPCharGlyphButton4, &QPushButton::clicked, this,
            &TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton4Click);
}

TFormZusatzlicherSchacht_Zusammenfassung::~TFormZusatzlicherSchacht_Zusammenfassung()
{
    if (FormZusatzlicherSchacht_Zusammenfassung == this)
        FormZusatzlicherSchacht_Zusammenfassung = nullptr;
}

// Loading on show rather than in the constructor lets each opening ask the callback for the test
// number valid at that moment.
void TFormZusatzlicherSchacht_Zusammenfassung::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormZusatzlicherSchacht_Zusammenfassung::FormShow()
{
    ListeLaden();
}

void TFormZusatzlicherSchacht_Zusammenfassung::ListeLaden()
{
    // Must come before gridFuellen, which reads Logik.Liste and the totals and loads nothing
    // itself.
    Logik.ListeLaden(aktuellePrüfnummer());
    gridFuellen();
}

void TFormZusatzlicherSchacht_Zusammenfassung::gridFuellen()
{
    // Only the visible selection goes here; this method leaves Logik.SchaechtID as it is.
    StringGrid1->clearSelection();
    // clearContents deletes the cell items but keeps the header items, whose texts are measured
    // further down. clear() would remove those too, and horizontalHeaderItem would then return
    // null.
    StringGrid1->clearContents();
    // With 0 entries this gives 1 row without items, with 3 entries 3 rows.
    StringGrid1->setRowCount(qMax(1, int(Logik.Liste.size())));
    for (int row = 0; row < Logik.Liste.size(); ++row) {
        const TSchachtZeile &z = Logik.Liste.at(row);
        // The order must match the header labels set in the constructor, with the ID first,
        // because the index is used directly as the column.
        const QString zellen[] = {z.Schacht_ID, z.Bezeichnung, z.Art, z.benetzteflaeche, z.messflaeche};
        for (int column = 0; column < 5; ++column)
            StringGrid1->setItem(row, column, new QTableWidgetItem(zellen[column]));
    }
    scGPLabel1->setText(Logik.benetztGesamtText());
    scGPLabel2->setText(Logik.pruefoberflaecheGesamtText());

    // Each visible column becomes as wide as its longest text including the header, but at least
    // 150 pixels, plus 5 for padding. A longest text of 180 pixels gives 185, one of 90 gives 155.
    // Column 0 is skipped because it is hidden.
    const QFontMetrics metrics(StringGrid1->font());
    for (int column = 1; column < 5; ++column) {
        int breite = metrics.horizontalAdvance(StringGrid1->horizontalHeaderItem(column)->text());
        for (int row = 0; row < StringGrid1->rowCount(); ++row) {
            // The blank row of an empty list has no items, so item() returns null there and the
            // header width decides.
            if (const QTableWidgetItem *item = StringGrid1->item(row, column))
                breite = qMax(breite, metrics.horizontalAdvance(item->text()));
        }
        StringGrid1->setColumnWidth(column, qMax(breite, 150) + 5);
    }
    StringGrid1->setColumnHidden(0, true);
}

// The member pointer lets one routine serve saving of different kinds of entry: the caller names
// the method of `Logik`, and the dialog's controls reach it as a FormState.
void TFormZusatzlicherSchacht_Zusammenfassung::eintragSpeichern(QDialog *dialog,
                                                                bool (TZusatzSchaechte::*speichern)(const FormState &,
                                                                                                    const QString &))
{
    FormState state;
    FormBinder::read(dialog, state);
    if ((Logik.*speichern)(state, aktuellePrüfnummer())) {
        // Reloading comes first, so the grid already shows the saved entry when the dialog closes.
        // If saving returns false, neither step runs and the typed values stay in the dialog.
        ListeLaden();
        dialog->accept();
    }
}

void TFormZusatzlicherSchacht_Zusammenfassung::StringGrid1Click(int row)
{
    // A click on the blank row of an empty list finds no item and sets the ID to an empty string,
    // so an ID chosen earlier does not linger.
    const QTableWidgetItem *item = StringGrid1->item(row, 0);
    Logik.SchaechtID = item ? item->text() : QString();
}

void TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton1Click()
{
    // `Logik` gets the archive flag and decides; the selection dialog opens only if it returns
    // true.
    if (Logik.NeueFlaeche(ArchiveEdit.ArchiveEditWater))
        ShowModal(Auswahl);
}

void TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton2Click()
{
    // An empty result means there is nothing to edit, and no dialog opens.
    const auto zeile = Logik.Bearbeiten(ArchiveEdit.ArchiveEditWater, aktuellePrüfnummer());
    if (!zeile)
        return;
    // Only ArtSchacht leads to the shaft dialog; each other kind lands in the area dialog. The
    // record is loaded before ShowModal, because a modal call would otherwise show the dialog with
    // its previous contents.
    if (zeile->Art == TZusatzSchaechte::ArtSchacht) {
        SchachtErfassen->laden(*zeile);
        ShowModal(SchachtErfassen);
    } else {
        FlaecheErfassen->laden(*zeile);
        ShowModal(FlaecheErfassen);
    }
}

void TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton3Click()
{
    // Redraws from the list as Loeschen left it, without loading again. If it returns false the
    // grid stays as it is.
    if (Logik.Loeschen(ArchiveEdit.ArchiveEditWater, aktuellePrüfnummer()))
        gridFuellen();
}

void TFormZusatzlicherSchacht_Zusammenfassung::scGPCharGlyphButton4Click()
{
    // The recalculation runs before the window closes. The check is needed because calling an
    // empty std::function throws std::bad_function_call.
    if (WasserSeite1Berechnen)
        WasserSeite1Berechnen();
    accept();
}
