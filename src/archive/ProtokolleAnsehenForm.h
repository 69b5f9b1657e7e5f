#pragma once

#include "archive/ArchiveList.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class ArchiveGridModel;
class LocationSensor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class StoredTestLoader;
class TJvProgressDialog;

// The protocol archive: the stored tests of one kind, newest first, filtered by the site
// designation; the chosen record (SelectedProtocolId) is what the buttons act on.
class TProtokolleAnsehenForm : public QDialog {
    Q_OBJECT
public:
    explicit TProtokolleAnsehenForm(QWidget *parent = nullptr);
    ~TProtokolleAnsehenForm() override;

    QLabel *Label33 = nullptr;
    QComboBox *ComboPrüfungAnzeigen = nullptr;
    QLabel *LabelSuchfeld = nullptr;
    QLineEdit *EditSuchfeld = nullptr;
    QTableView *StringGrid1 = nullptr;
    ArchiveGridModel *GridModel = nullptr;
    QPushButton *ButtonBerichtAnzeigen = nullptr;
    QPushButton *ButtonProtokollErstellen = nullptr;
    QPushButton *ButtonProtokollDrucken = nullptr;
    QPushButton *ButtonBerichtLöschen = nullptr;
    QPushButton *Button3 = nullptr;
    TJvProgressDialog *JvProgressDialog1 = nullptr;

    // The main window's location sensor, asked for when it is switched (the main window may
    // replace its sensor); none: nothing is switched.
    std::function<LocationSensor *()> locationSensor;

    void FormShow();
    void ComboPrüfungAnzeigenChange();
    void EditSuchfeldChange();
    void StringGrid1Click();
    void ButtonBerichtLöschenClick();
    // "Bericht anzeigen": the chosen record reopened in the window of its kind.
    void ButtonBerichtAnzeigenClick();
    // "Protokoll erstellen" and "Protokoll drucken": the protocol of the chosen record issued
    // again as PDF or as printout. Both databases are disconnected afterwards and the photos of
    // the four test windows emptied, whatever happened.
    void ButtonProtokollErstellenClick();
    void ButtonProtokollDruckenClick();
    void Button3Click();
    void FormClose();

    int kind() const;
    // The loader of each kind that has one (the others offer neither reopening nor re-issue).
    StoredTestLoader *loader(int kind) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Connects the main and the measurement database where they are not connected; a failure
    // is shown and gives false.
    bool connectDatabases();
    void showDatabaseError(const QString &what, const QString &error);
    // The list of the chosen kind, newest first; a database error is shown and the grid kept.
    void loadList();
    // `rows` in the grid as the list of the chosen kind, nothing chosen.
    void showRows(const QList<ArchiveList::Row> &rows);
    // The rows of a list load in the grid, widened to their texts, the key column hidden.
    void fillAndSize(const QList<ArchiveList::Row> &rows);
    // The buttons that act on a record of the chosen kind.
    void enableKindButtons();

    std::array<std::unique_ptr<StoredTestLoader>, 5> m_loaders;
    int m_listedKind = -1; // the kind whose records the grid shows
};

// Widens every column of `grid` to its widest text, the header included, measured in the
// grid's font, plus 10 px; never below 160 px.
void AutoSizeGridColumns(QTableView *grid);

extern TProtokolleAnsehenForm *ProtokolleAnsehenForm;
