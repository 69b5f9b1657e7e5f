#pragma once

#include "common/FormState.h"

#include <QList>
#include <QString>
#include <optional>

class QSqlQuery;

// One stored row of table Schaechte: an additional shaft ("Schacht") or a free area
// ("freie Eingabe") of a water test. Dimensions and areas are the texts that were shown.
struct TSchachtZeile {
    QString Schacht_ID;
    QString Protokoll_Nr;
    QString Bezeichnung;
    QString Art;
    int Form = -1;
    QString Durch_Unten;
    QString Breite_Unten;
    QString Hoehe_Unten;
    QString Einstau;
    int Konus = -1;
    QString Durch_Kon_Oben;
    QString Durch_Kon_Unten;
    QString Hoehe_Kon;
    int Ring = -1;
    QString Durch_Aus;
    QString Hoehe_Aus;
    QString benetzteflaeche;
    QString messflaeche;
};

// The logic of the summary window of additional shafts and areas: the list of the current
// test number with its two sums (BentzteFlaehceZusatz, PruefOberflaecheZusatz), the selected
// row and the saving of the two entry dialogs. Works on the main database's connection.
class TZusatzSchaechte {
public:
    static inline const QString ArtSchacht = QStringLiteral("Schacht");
    static inline const QString ArtFreieEingabe = QStringLiteral("freie Eingabe");

    explicit TZusatzSchaechte(const QString &connectionName = QString());

    void setConnectionName(const QString &connectionName) { m_connection = connectionName; }

    // Schacht_ID of the row last clicked in the list; empty when none is selected.
    QString SchaechtID;
    // How the entry dialogs save: true updates the selected row, false inserts a new one.
    bool SchachtBearbeiten = false;
    // The rows of the last ListeLaden, in storage order.
    QList<TSchachtZeile> Liste;

    // Reloads the rows of `pruefnummer` and the two sums. The selection is forgotten, so no
    // row that is no longer listed can be edited or deleted.
    void ListeLaden(const QString &pruefnummer);
    QString benetztGesamtText() const;
    QString pruefoberflaecheGesamtText() const;

    // "Neue Fläche hinzufügen": true when the choice dialog opens.
    bool NeueFlaeche(bool archiveMode);
    // "Ausgewählte Fläche bearbeiten": the selected row of the current test number, or
    // nothing after a refusal.
    std::optional<TSchachtZeile> Bearbeiten(bool archiveMode, const QString &pruefnummer);
    // "Ausgewählte Fläche löschen": true when the row was deleted (the list is reloaded).
    bool Loeschen(bool archiveMode, const QString &pruefnummer);

    // "Schacht anlegen" of the additional-shaft dialog (its controls in `dialog`) and
    // "Übernehmen" of the free-area dialog: true when saved (the list is reloaded and the
    // dialog closes), false when refused (the dialog stays open).
    bool SchachtSpeichern(const FormState &dialog, const QString &pruefnummer);
    bool FlaecheSpeichern(const FormState &dialog, const QString &pruefnummer);

    static QString keineFlaecheMeldung();

private:
    bool verbinden();
    bool speichernErlaubt(bool ohneFlaeche);
    // Binds the columns both dialogs save, runs the statement and reloads the list.
    bool speichern(QSqlQuery &query, const QString &bezeichnung, const QString &benetzt, const QString &pruef,
                   const QString &pruefnummer);
    std::optional<TSchachtZeile> zeile(const QString &id, const QString &pruefnummer);

    QString m_connection;
};
