/*
 * Keeps the additional shafts and free areas of one test number in the table Schaechte, together
 * with their list and the sums of their areas. NeueFlaeche and Bearbeiten decide through
 * SchachtBearbeiten whether the next save inserts a row or updates the one named by SchaechtID.
 * Both save methods check first, prepare their own statement and leave the common part to
 * speichern. A successful save or delete reloads the list, which rebuilds the sums and clears the
 * selection. Database errors are shown in a message and come back as false or an empty result.
 */
#include "standards/ZusatzSchaechte.h"

#include "common/Dimensioning.h"
#include "common/TextForms.h"
#include "platform/Messages.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cmath>

namespace {

QString textOf(const QSqlQuery &query, const char *column)
{
    const QVariant value = query.value(QString::fromUtf8(column));
    return value.isNull() ? QString() : value.toString();
}

// NULL has to be caught separately: it would convert to 0, which means "Zylinder" or "Ja" in the
// lists. Rows without a shape, such as free areas, therefore give -1, no choice.
int indexOf(const QSqlQuery &query, const char *column)
{
    const QVariant value = query.value(QString::fromUtf8(column));
    bool ok = false;
    const int index = value.toInt(&ok);
    return value.isNull() || !ok ? -1 : index;
}

bool ausfuehren(QSqlQuery &query)
{
    if (query.exec())
        return true;
    MessageDlg(query.lastError().text(), MsgDlgType::Error, mbOK);
    return false;
}

// An update or delete that reached no row of the current test number changed nothing.
bool zeileGetroffen(const QSqlQuery &query)
{
    // Valid only after the statement has run. A driver that cannot tell the number reports -1,
    // which counts as no row as well.
    if (query.numRowsAffected() > 0)
        return true;
    ShowMessage(QStringLiteral("Sie haben keinen Schacht ausgewählt!"));
    return false;
}

} // namespace

// Only the name is kept and the connection is looked up for each operation. An empty name stands
// for Qt's default connection.
TZusatzSchaechte::TZusatzSchaechte(const QString &connectionName)
    : m_connection(connectionName.isEmpty() ? QString::fromLatin1(QSqlDatabase::defaultConnection) : connectionName)
{
}

bool TZusatzSchaechte::verbinden()
{
    // The second argument stops Qt from opening the connection by itself, so that a failure to
    // open can be reported below. A name that was never registered gives an invalid connection and
    // ends without a message.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isValid())
        return false;
    if (db.isOpen())
        return true;
    if (db.open())
        return true;
    MessageDlg(db.lastError().text(), MsgDlgType::Error, mbOK);
    return false;
}

void TZusatzSchaechte::ListeLaden(const QString &pruefnummer)
{
    // Cleared before the connection is tried: if loading fails, an empty list with zero sums
    // remains and no selection that belongs to another test.
    SchaechtID.clear();
    Liste.clear();
    BentzteFlaehceZusatz = 0.0;
    PruefOberflaecheZusatz = 0.0;
    if (!verbinden())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Reads only what the list and the sums need. The dimensions in these rows stay at their
    // defaults; zeile() fetches the full record for editing.
    query.prepare(QStringLiteral("SELECT Schacht_ID, Bezeichnung, Art, benetzteflaeche, messflaeche FROM Schaechte "
                                 "WHERE Protokoll_Nr = :nr ORDER BY Schacht_ID"));
    query.bindValue(QStringLiteral(":nr"), pruefnummer);
    if (!ausfuehren(query))
        return;
    while (query.next()) {
        TSchachtZeile zeile;
        zeile.Schacht_ID = textOf(query, "Schacht_ID");
        zeile.Protokoll_Nr = pruefnummer;
        zeile.Bezeichnung = textOf(query, "Bezeichnung");
        zeile.Art = textOf(query, "Art");
        zeile.benetzteflaeche = textOf(query, "benetzteflaeche");
        zeile.messflaeche = textOf(query, "messflaeche");
        // Added before its numbers are read, so a row that the sums skip still appears in the list
        // and can be selected, corrected or deleted.
        Liste.append(zeile);
        // A row whose wetted area cannot be read adds nothing at all; one whose test surface
        // cannot be read adds only its wetted area. A sum beyond the range of a double counts
        // as unreadable: the sums are records and must stay finite.
        const auto benetzt = TextForms::parseNumber(zeile.benetzteflaeche);
        if (!benetzt || !std::isfinite(BentzteFlaehceZusatz + *benetzt))
            continue;
        // Two rows with wetted areas of 7.5 and 2.5, the first with a test surface of 0.8 and the
        // second with an unreadable one, give sums of 10 and 0.8.
        BentzteFlaehceZusatz += *benetzt;
        const auto mess = TextForms::parseNumber(zeile.messflaeche);
        if (mess && std::isfinite(PruefOberflaecheZusatz + *mess))
            PruefOberflaecheZusatz += *mess;
    }
}

QString TZusatzSchaechte::benetztGesamtText() const
{
    return QStringLiteral("Benetzte Fläche Gesamt: ") + TextForms::formatShortest(BentzteFlaehceZusatz) +
           QStringLiteral(" m²");
}

QString TZusatzSchaechte::pruefoberflaecheGesamtText() const
{
    return QStringLiteral("Prüfoberfläche Gesamt: ") + TextForms::formatShortest(PruefOberflaecheZusatz) +
           QStringLiteral(" m²");
}

QString TZusatzSchaechte::keineFlaecheMeldung()
{
    return QStringLiteral("Keine Gesmatfläche oder Prüffläche vorhanden. Speichern nicht möglich.");
}

bool TZusatzSchaechte::NeueFlaeche(bool archiveMode)
{
    if (archiveMode) {
        ShowMessage(QStringLiteral("Das Erfassen von Daten ist nachträglich nicht mehr erlaubt."));
        return false;
    }
    // The next save will insert. Without this reset it would still update the shaft edited last.
    SchachtBearbeiten = false;
    return true;
}

std::optional<TSchachtZeile> TZusatzSchaechte::zeile(const QString &id, const QString &pruefnummer)
{
    if (!verbinden())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The test number is part of the condition so that an id selected under another test finds
    // nothing. The same pair guards the updates and the delete.
    query.prepare(QStringLiteral("SELECT * FROM Schaechte WHERE Schacht_ID = :id AND Protokoll_Nr = :nr"));
    query.bindValue(QStringLiteral(":id"), id);
    query.bindValue(QStringLiteral(":nr"), pruefnummer);
    // A failed query and an id without a row look the same to the caller; only the failed query
    // shows a message here.
    if (!ausfuehren(query) || !query.next())
        return std::nullopt;
    // Columns are read by name, so their order in the table does not matter. The dimensions stay
    // texts, exactly as they were saved, and go back into the dialog unconverted.
    TSchachtZeile z;
    z.Schacht_ID = textOf(query, "Schacht_ID");
    z.Protokoll_Nr = textOf(query, "Protokoll_Nr");
    z.Bezeichnung = textOf(query, "Bezeichnung");
    z.Art = textOf(query, "Art");
    z.Form = indexOf(query, "Form");
    z.Durch_Unten = textOf(query, "Durch_Unten");
    z.Breite_Unten = textOf(query, "Breite_Unten");
    z.Hoehe_Unten = textOf(query, "Hoehe_Unten");
    z.Einstau = textOf(query, "Einstau");
    z.Konus = indexOf(query, "Konus");
    z.Durch_Kon_Oben = textOf(query, "Durch_Kon_Oben");
    z.Durch_Kon_Unten = textOf(query, "Durch_Kon_Unten");
    z.Hoehe_Kon = textOf(query, "Hoehe_Kon");
    z.Ring = indexOf(query, "Ring");
    z.Durch_Aus = textOf(query, "Durch_Aus");
    z.Hoehe_Aus = textOf(query, "Hoehe_Aus");
    z.benetzteflaeche = textOf(query, "benetzteflaeche");
    z.messflaeche = textOf(query, "messflaeche");
    return z;
}

std::optional<TSchachtZeile> TZusatzSchaechte::Bearbeiten(bool archiveMode, const QString &pruefnummer)
{
    if (archiveMode) {
        ShowMessage(QStringLiteral("Das Ändern von Daten ist nachträglich nicht mehr erlaubt."));
        return std::nullopt;
    }
    // The row is read again from the database rather than taken from Liste, which holds no
    // dimensions.
    const auto gewaehlt = SchaechtID.isEmpty() ? std::nullopt : zeile(SchaechtID, pruefnummer);
    if (!gewaehlt) {
        ShowMessage(QStringLiteral("Sie haben keinen Schacht ausgewählt!"));
        return std::nullopt;
    }
    // Switched on only once the row has been found, so a refused attempt leaves the previous mode
    // unchanged.
    SchachtBearbeiten = true;
    return gewaehlt;
}

bool TZusatzSchaechte::Loeschen(bool archiveMode, const QString &pruefnummer)
{
    if (archiveMode) {
        ShowMessage(QStringLiteral("Das Löschen von Daten ist nachträglich nicht mehr erlaubt."));
        return false;
    }
    if (SchaechtID.isEmpty()) {
        ShowMessage(QStringLiteral("Sie haben keinen Schacht ausgewählt!"));
        return false;
    }
    // Asked only after the archive and selection checks, so the user never confirms a delete that
    // these would refuse. Any answer other than yes ends without a change.
    if (MessageBoxWithCaption(QStringLiteral("Schacht löschen?"), QStringLiteral("Möchten Sie wirklich löschen?"),
                              MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return false;
    if (!verbinden())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM Schaechte WHERE Schacht_ID = :id AND Protokoll_Nr = :nr"));
    query.bindValue(QStringLiteral(":id"), SchaechtID);
    query.bindValue(QStringLiteral(":nr"), pruefnummer);
    if (!ausfuehren(query) || !zeileGetroffen(query))
        return false;
    // Takes the deleted row out of the sums and clears SchaechtID, so the id cannot be used a
    // second time.
    ListeLaden(pruefnummer);
    return true;
}

bool TZusatzSchaechte::SchachtSpeichern(const FormState &d, const QString &pruefnummer)
{
    const QString gesamt = d.text(QStringLiteral("EditGesamtfläche"));
    const QString pruef = d.text(QStringLiteral("EditPrüfoberfläche"));
    // Only a new shaft needs one of the two areas; a stored one may be saved with both empty. One
    // filled field is enough.
    if (!speichernErlaubt(!SchachtBearbeiten && gesamt.isEmpty() && pruef.isEmpty()))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Art is left out on purpose of the update list: the kind of a row is set when it is inserted
    // and survives later edits.
    const QString spalten = QStringLiteral(
        "Bezeichnung = :bez, Form = :form, Durch_Unten = :du, Breite_Unten = :bu, Hoehe_Unten = :hu, "
        "Einstau = :ein, Konus = :konus, Durch_Kon_Oben = :dko, Durch_Kon_Unten = :dku, Hoehe_Kon = :hk, "
        "Ring = :ring, Durch_Aus = :da, Hoehe_Aus = :ha, benetzteflaeche = :ben, messflaeche = :mess");
    if (SchachtBearbeiten) {
        query.prepare(QStringLiteral("UPDATE Schaechte SET ") + spalten +
                      QStringLiteral(" WHERE Schacht_ID = :id AND Protokoll_Nr = :nr"));
        query.bindValue(QStringLiteral(":id"), SchaechtID);
    } else {
        query.prepare(QStringLiteral(
            "INSERT INTO Schaechte (Bezeichnung, Art, Form, Durch_Unten, Breite_Unten, Hoehe_Unten, Einstau, "
            "Konus, Durch_Kon_Oben, Durch_Kon_Unten, Hoehe_Kon, Ring, Durch_Aus, Hoehe_Aus, benetzteflaeche, "
            "messflaeche, Protokoll_Nr) VALUES (:bez, :art, :form, :du, :bu, :hu, :ein, :konus, :dko, :dku, :hk, "
            ":ring, :da, :ha, :ben, :mess, :nr)"));
        query.bindValue(QStringLiteral(":art"), ArtSchacht);
    }
    // The list positions are stored, not their texts, because laden() puts them straight back into
    // the lists. No choice is stored as -1 and returns as -1.
    query.bindValue(QStringLiteral(":form"), d.itemIndex(QStringLiteral("ComboForm")));
    query.bindValue(QStringLiteral(":du"), d.text(QStringLiteral("EditSchachtDurchmesser")));
    query.bindValue(QStringLiteral(":bu"), d.text(QStringLiteral("EditSchachtBreite")));
    query.bindValue(QStringLiteral(":hu"), d.text(QStringLiteral("EditSchachthöhe")));
    query.bindValue(QStringLiteral(":ein"), d.text(QStringLiteral("EditSchachtEinstauhöhe")));
    query.bindValue(QStringLiteral(":konus"), d.itemIndex(QStringLiteral("ComboKonus")));
    query.bindValue(QStringLiteral(":dko"), d.text(QStringLiteral("EditKonusOben")));
    query.bindValue(QStringLiteral(":dku"), d.text(QStringLiteral("EditKonusUnten")));
    query.bindValue(QStringLiteral(":hk"), d.text(QStringLiteral("EditKonusHöhe")));
    query.bindValue(QStringLiteral(":ring"), d.itemIndex(QStringLiteral("ComboAusgleichringe")));
    query.bindValue(QStringLiteral(":da"), d.text(QStringLiteral("EditAusgleichringeDurchmesser")));
    query.bindValue(QStringLiteral(":ha"), d.text(QStringLiteral("EditAusgleichringeHöhe")));
    // The four placeholders still open, :bez, :ben, :mess and :nr, are bound in speichern; without
    // them the statement is incomplete.
    return speichern(query, d.text(QStringLiteral("EditBezeichnung")), gesamt, pruef, pruefnummer);
}

bool TZusatzSchaechte::FlaecheSpeichern(const FormState &d, const QString &pruefnummer)
{
    const QString benetzt = d.text(QStringLiteral("EditbentzteFlaeche"));
    const QString pruef = d.text(QStringLiteral("EditPruefflaeche"));
    // Stricter than for a shaft: with both areas empty an edit is refused too, since a free entry
    // has no dimensions from which they could be computed.
    if (!speichernErlaubt(benetzt.isEmpty() && pruef.isEmpty()))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (SchachtBearbeiten) {
        // Leaves the dimension columns alone, as the free entry has no fields for them.
        query.prepare(QStringLiteral("UPDATE Schaechte SET Bezeichnung = :bez, benetzteflaeche = :ben, "
                                     "messflaeche = :mess WHERE Schacht_ID = :id AND Protokoll_Nr = :nr"));
        query.bindValue(QStringLiteral(":id"), SchaechtID);
    } else {
        query.prepare(QStringLiteral("INSERT INTO Schaechte (Bezeichnung, Art, benetzteflaeche, messflaeche, "
                                     "Protokoll_Nr) VALUES (:bez, :art, :ben, :mess, :nr)"));
        query.bindValue(QStringLiteral(":art"), ArtFreieEingabe);
    }
    return speichern(query, d.text(QStringLiteral("EditBezeichnung")), benetzt, pruef, pruefnummer);
}

// Common gate of both save methods. The connection is opened last, after the checks that need no
// database, and the callers create their query only after this has succeeded.
bool TZusatzSchaechte::speichernErlaubt(bool ohneFlaeche)
{
    if (ohneFlaeche) {
        ShowMessage(keineFlaecheMeldung());
        return false;
    }
    if (SchachtBearbeiten && SchaechtID.isEmpty()) {
        ShowMessage(QStringLiteral("Sie haben keinen Schacht ausgewählt!"));
        return false;
    }
    return verbinden();
}

// Expects a prepared statement that contains the four placeholders bound here; the caller has
// already bound the others.
bool TZusatzSchaechte::speichern(QSqlQuery &query, const QString &bezeichnung, const QString &benetzt,
                                 const QString &pruef, const QString &pruefnummer)
{
    query.bindValue(QStringLiteral(":bez"), bezeichnung);
    query.bindValue(QStringLiteral(":ben"), benetzt);
    query.bindValue(QStringLiteral(":mess"), pruef);
    query.bindValue(QStringLiteral(":nr"), pruefnummer);
    // An insert creates its row, so only an update has to prove that it reached one. On failure
    // the selection and the edit mode stay, and the save can be tried again.
    if (!ausfuehren(query) || (SchachtBearbeiten && !zeileGetroffen(query)))
        return false;
    // Clears SchaechtID but not SchachtBearbeiten. A further save in edit mode is therefore
    // refused by speichernErlaubt until a shaft is selected again.
    ListeLaden(pruefnummer);
    return true;
}
