#pragma once

#include "app/UpdateCheck.h"

#include <QDialog>

class InstallerDownload;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The update window: offers a newer program version, downloads its installer and starts it.
class TOmlineUpdateForm : public QDialog {
    Q_OBJECT
public:
    explicit TOmlineUpdateForm(QWidget *parent = nullptr);

    // Puts the versions and the update information of an offer into the window.
    void setOffer(const UpdateOffer &offer);
    const UpdateOffer &offer() const { return m_offer; }
    // The folder the installers go into: the maker folder.
    QString MakerFolder;

    void FormShow();
    void sButton1Click();
    void sButton2Click();
    void sCheckBox1Click();
    void IdHTTP1WorkBegin(qint64 total);
    void IdHTTP1Work(qint64 received);

    QLabel *Label1 = nullptr;
    QLineEdit *sEdit1 = nullptr;
    QLineEdit *sEdit2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QProgressBar *Progressbar2 = nullptr;
    QPushButton *sButton1 = nullptr;
    QPushButton *sButton2 = nullptr;
    QCheckBox *sCheckBox1 = nullptr;

    InstallerDownload *download() const { return m_download; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void downloadFinished();

    InstallerDownload *m_download = nullptr;
    UpdateOffer m_offer;
    bool m_workBegun = false;
};

extern TOmlineUpdateForm *OmlineUpdateForm;
