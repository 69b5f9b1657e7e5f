#pragma once

#include "common/OneBased.h"
#include "instruments/PollerView.h"
#include "testwindows/TestWindowLayout.h"

#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QPointer>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TPhotoSlots;
class TTouchKeyboard;

// A panel of a page: a frame in a grid cell whose fields are placed by hand (left, top, width),
// so the window's layout rules can fit their widths to the window.
class TPlacedPanel {
public:
    TPlacedPanel(QWidget *grid, QGridLayout *layout, const QString &name, const QString &title, int row, int column,
                 int columnSpan = 1);

    QFrame *frame() const { return m_frame; }
    // A caption above a field (the caption moves with the field) or at its left (it stays).
    QLabel *captionAbove(const QString &text, const QString &fieldName, int left, int top);
    QLabel *captionAt(const QString &text, int left, int top, const QString &name = QString());
    template <class W> W *field(const QString &name, int left, int top, int width, int height = 26);
    // A field with its caption at its left; a following caption keeps its distance to the field
    // when the layout moves the field.
    template <class W>
    W *labelled(const QString &caption, const QString &name, int captionLeft, int fieldLeft, int top, int width,
                bool follows = false);
    void fit(int extra = 12);
    int titleBottom() const { return 34; }

private:
    void grow(QWidget *widget);
    QFrame *m_frame;
    int m_bottom = 0;
};

// The frame shared by the water-based test windows (water, small plant, separator): header,
// nine pages without tabs, each in a scroll box, the master-data page with the client lookup,
// the touch keyboard, the photo slots and the window behaviour (close only through the window's
// own buttons, F1, screen saver kept away, minimising minimises the application, fields placed
// on every resize).
class TTestWindowBase : public QDialog {
    Q_OBJECT
public:
    struct Design {
        QString objectName;
        QString caption;       // "PeloDP - Modul: Kleinkläranlagen"
        QString moduleCaption; // "MODUL: KKA ALG"
        QString normLabelName; // "LabelNormÜberschrift"
        QString contactName;   // the client's contact field
        TestWindowLayout::Window layout = TestWindowLayout::Window::SmallPlant;
        bool *archiveEdit = nullptr; // the window's flag in ArchiveEdit
        QString recordTable;         // where the archive branch of the photo delete works
        QString recordKey;
        StatusLabel statusLabel = StatusLabel::WasserWindow; // what Label4 shows of the device status
        bool siteFollowsClient = true;                       // a client field left fills the empty site field beside it
        bool clientNameTouch = true; // a double click into the client's name brings up the keyboard
    };

    static const QStringList PageNames;

    // Header.
    QFrame *Panel1 = nullptr;
    QLabel *LabelModul = nullptr;
    QLabel *LabelNorm = nullptr; // the standard shown once the master page is left
    QLabel *Label4 = nullptr;    // probe status text
    QStackedWidget *PageControl1 = nullptr;
    TTouchKeyboard *TouchKeyboard1 = nullptr;
    QTimer *TimerMessen = nullptr;
    QAction *Action1 = nullptr;

    // Master-data page.
    QLineEdit *EditPrüfnummer = nullptr;
    QLineEdit *EditAuftragsnummer = nullptr;
    QDateEdit *EditAuftragsDatum = nullptr;
    QDateEdit *EditPrüfdatum = nullptr;
    QLineEdit *EditAuftragsArt = nullptr;
    QComboBox *ComboPrüfer = nullptr;
    QComboBox *ComboPrüfnorm = nullptr;
    QComboBox *EditBetreiberBezeichnung = nullptr;
    OneBased<QWidget *, 7> ClientFields; // name, street, postcode, town, contact, phone, e-mail
    OneBased<QLineEdit *, 7> SiteFields;
    QPushButton *scGPGlyphButton1 = nullptr;
    QPushButton *ButtonBetreiberDAtenUebernehmen = nullptr;
    QPushButton *ButtonFelderStandortLeeren = nullptr;
    QPushButton *ButtonZurückZumHauptMenü = nullptr;
    QPushButton *ButtonWeiterZurSeite2 = nullptr;

    // Photo slots: 0 the single-probe end page, 1..4 the probes' blocks.
    TPhotoSlots *photos(int probe) const { return m_photos.value(probe); }

    QWidget *page(const QString &name) const;
    void showPage(const QString &name);
    QString currentPageName() const;

    // Handlers of the frame.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void ButtonZurückZumHauptMenüClick();
    void EditBetreiberBezeichnungChange();
    void BetreiberStringsAufStandortÜbertragen();
    void ButtonBetreiberDAtenUebernehmenClick();
    void ButtonFelderStandortLeerenClick();
    void scGPGlyphButton1Click();
    void Action1Execute();
    void FormResize();

    // Sets TestRun.CloseAllowed and closes the window (the window's own closing buttons).
    void closeWindow();

    // Text of the client field i (1..7) and of the site field i.
    QString clientText(int i) const;
    void setClientText(int i, const QString &text);

    // The placement rules, applied to the controls that exist (tests call it with chosen widths).
    void applyLayout(int w1, int w2, bool tablet);

protected:
    TTestWindowBase(const Design &design, QWidget *parent);

    // Builds a page with its scroll box and grid; returns the grid widget.
    QWidget *addPage(const QString &pageName, const QString &gridName, QGridLayout **layout);
    // A row of buttons at the bottom of a page: left and right of the grid's last row.
    QPushButton *pageButton(QWidget *grid, QGridLayout *layout, const QString &name, const QString &caption, int row,
                            int column, Qt::Alignment align);
    // A bar below the scroll box of page `pageName` for the page's main buttons: in sight however
    // long the page is and however low the screen.
    QWidget *addButtonBar(const QString &pageName, QGridLayout **layout);
    void addPhotoSlots(QWidget *panel, int probe, int top);

    // Input behaviour of fields.
    void substituteTyped(QWidget *field); // '"' becomes ''', '/' and '\' become '-'
    // A typed measure: its keys, and as many as keep it within what a protocol's field holds.
    void digitsOnly(QLineEdit *field);
    void decimalsOnly(QLineEdit *field); // either decimal point
    void touchField(QWidget *field);     // a double click brings up the touch keyboard on tablets
    void touchHides(QWidget *area);

    // After the lists are filled on show: the window's own focus.
    virtual void afterShow() {}

    bool archiveMode() const { return m_design.archiveEdit && *m_design.archiveEdit; }
    // On 1280 x 800 tablets a page is only drawn completely after the window was shown anew:
    // minimised, brought to the front and maximised again before the measurement page.
    void redrawOnSmallTablet();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    Design m_design;
    bool m_reshowing = false; // the window is minimised and maximised again on purpose

private:
    void buildHeader();
    void buildMasterPage();
    void wheelOver(QScrollArea *box, int delta);

    QMap<QString, QWidget *> m_pages;
    QList<QScrollArea *> m_scrollBoxes;
    QMap<int, TPhotoSlots *> m_photos;
    QList<QPointer<QWidget>> m_substituted;
};

template <class W> W *TPlacedPanel::field(const QString &name, int left, int top, int width, int height)
{
    W *widget = new W(m_frame);
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    grow(widget);
    return widget;
}

template <class W>
W *TPlacedPanel::labelled(const QString &caption, const QString &name, int captionLeft, int fieldLeft, int top,
                          int width, bool follows)
{
    QLabel *label = captionAt(caption, captionLeft, top + 3);
    label->resize(fieldLeft - captionLeft - 6, label->height());
    W *widget = field<W>(name, fieldLeft, top, width);
    if (follows) {
        label->setProperty("pelodpFollows", name);
        label->setProperty("pelodpGap", fieldLeft - captionLeft);
    }
    return widget;
}
