#include "instruments/PeloBOXForm.h"

#include "common/DeviceLink.h"
#include "data/SettingsFile.h"
#include "instruments/BoxTelnetLink.h"
#include "instruments/DeviceLinkServices.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

TPeloBOXForm *PeloBOXForm = nullptr;

const QString TPeloBOXForm::ServiceCodeKey = QStringLiteral("PeloBOXServicecode");
const QString TPeloBOXForm::DefaultServiceCode = QStringLiteral("7319");

namespace {

constexpr int SmsTextLimit = 80;

const QStringList SendingTimes = {QStringLiteral("Zu Beginn der Prüfung"),
                                  QStringLiteral("Bei abgeschlossener Prüfung"),
                                  QStringLiteral("Zu Beginn und bei abgeschlossener Prüfung")};

QString serviceCode()
{
    const QString code =
        SettingsFile::open().readString(QStringLiteral("System"), TPeloBOXForm::ServiceCodeKey, QString());
    return code.isEmpty() ? TPeloBOXForm::DefaultServiceCode : code;
}

QCheckBox *yesNoSwitch(QWidget *parent, const QString &name)
{
    auto *box = named<QCheckBox>(parent, name);
    box->setText(QStringLiteral("Nein"));
    QObject::connect(box, &QCheckBox::toggled, box,
                     [box](bool on) { box->setText(on ? QStringLiteral("Ja") : QStringLiteral("Nein")); });
    return box;
}

// A captioned field; the caption is returned for the switch groups, which enable both.
QLabel *addField(QFormLayout *form, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

QFormLayout *addGroup(QVBoxLayout *page, QWidget *parent, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    auto *form = new QFormLayout(group);
    page->addWidget(group);
    return form;
}

} // namespace

TPeloBOXForm::TPeloBOXForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PeloBOXForm"));
    setWindowTitle(QStringLiteral("PeloBOX Einstellungen"));
    auto *layout = new QVBoxLayout(this);

    ScrollBox1 = named<QScrollArea>(this, QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    auto *content = new QWidget(ScrollBox1);
    auto *page = new QVBoxLayout(content);
    ScrollBox1->setWidget(content);
    layout->addWidget(ScrollBox1);

    QFormLayout *logger = addGroup(page, content, QStringLiteral("PeloBOX Logger:"));
    ToggleSwitch3 = yesNoSwitch(content, QStringLiteral("ToggleSwitch3"));
    logger->addRow(QStringLiteral("Logger aktivieren:"), ToggleSwitch3);
    DateTimePicker1 = named<QTimeEdit>(content, QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePicker2 = named<QTimeEdit>(content, QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DateTimePicker3 = named<QDateEdit>(content, QStringLiteral("DateTimePicker3"));
    DateTimePicker3->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateTimePicker3->setCalendarPopup(true);
    DateTimePicker4 = named<QDateEdit>(content, QStringLiteral("DateTimePicker4"));
    DateTimePicker4->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateTimePicker4->setCalendarPopup(true);
    LabeledEdit4 = named<QLineEdit>(content, QStringLiteral("LabeledEdit4"));
    LabeledEdit4->setText(QStringLiteral("10"));
    LabeledEdit4->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), LabeledEdit4));
    ComboBox3 = namedCombo(content, QStringLiteral("ComboBox3"),
                           {QStringLiteral("1 Sonde"), QStringLiteral("2 Sonden"), QStringLiteral("3 Sonden"),
                            QStringLiteral("4 Sonden"), QStringLiteral("5 Sonden"), QStringLiteral("6 Sonden")},
                           0);
    LabeledEdit8 = named<QLineEdit>(content, QStringLiteral("LabeledEdit8"));
    LabeledEdit8->setEnabled(false);
    m_loggerFields = {DateTimePicker1, addField(logger, QStringLiteral("Logger Startzeit:"), DateTimePicker1),
                      DateTimePicker2, addField(logger, QStringLiteral("Logger Endzeit:"), DateTimePicker2),
                      DateTimePicker3, addField(logger, QStringLiteral("Logger Startdatum:"), DateTimePicker3),
                      DateTimePicker4, addField(logger, QStringLiteral("Logger Enddatum:"), DateTimePicker4),
                      LabeledEdit4,    addField(logger, QStringLiteral("Messintervall (sek):"), LabeledEdit4),
                      ComboBox3,       addField(logger, QStringLiteral("Anzahl der Sonden:"), ComboBox3)};
    addField(logger, QStringLiteral("Dateiname Loggerdatei:"), LabeledEdit8);

    QFormLayout *sms = addGroup(page, content, QStringLiteral("SMS:"));
    ToggleSwitch1 = yesNoSwitch(content, QStringLiteral("ToggleSwitch1"));
    sms->addRow(QStringLiteral("SMS senden:"), ToggleSwitch1);
    LabeledEdit3 = named<QLineEdit>(content, QStringLiteral("LabeledEdit3"));
    ComboBox1 = namedCombo(content, QStringLiteral("ComboBox1"), SendingTimes, 0);
    Memo1 = named<QPlainTextEdit>(content, QStringLiteral("Memo1"));
    Memo1->setMaximumHeight(80);
    m_smsFields = {LabeledEdit3, addField(sms, QStringLiteral("Handynummer Empfänger:"), LabeledEdit3),
                   ComboBox1,    addField(sms, QStringLiteral("Sendezeiten (Intervall)"), ComboBox1),
                   Memo1,        addField(sms, QStringLiteral("SMS-Text (ohne Umlaute)"), Memo1)};

    QFormLayout *mail = addGroup(page, content, QStringLiteral("Email:"));
    ToggleSwitch2 = yesNoSwitch(content, QStringLiteral("ToggleSwitch2"));
    mail->addRow(QStringLiteral("Email senden:"), ToggleSwitch2);
    LabeledEdit7 = named<QLineEdit>(content, QStringLiteral("LabeledEdit7"));
    Memo2 = named<QPlainTextEdit>(content, QStringLiteral("Memo2"));
    Memo2->setPlainText(
        QStringLiteral("PeloBOX hat den Prüfauftrag abgeschlossen. Der aktuelle Wert beträgt: (mBar) "));
    Memo2->setMaximumHeight(80);
    ComboBox2 =
        namedCombo(content, QStringLiteral("ComboBox2"),
                   SendingTimes + QStringList{QStringLiteral("Alle 30 Minuten"), QStringLiteral("Alle 60 Minuten"),
                                              QStringLiteral("Alle 90 Minuten"), QStringLiteral("Alle 120 Minuten"),
                                              QStringLiteral("Alle 24 Std")},
                   1);
    m_mailFields = {LabeledEdit7, addField(mail, QStringLiteral("Emailadresse Empfänger:"), LabeledEdit7),
                    Memo2,        addField(mail, QStringLiteral("Email Nachricht:"), Memo2),
                    ComboBox2,    addField(mail, QStringLiteral("Sendezeiten (Intervall)"), ComboBox2)};

    Button2 = named<QPushButton>(content, QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("Daten an PeloBOX übermitteln"));
    Button2->setEnabled(false);
    page->addWidget(Button2);

    QFormLayout *provider = addGroup(page, content, QStringLiteral("PeloBOX diverse Einstellungen:"));
    const QStringList providerCaptions = {QStringLiteral("APN (mail):"), QStringLiteral("Benutzername(mail):"),
                                          QStringLiteral("Passwort(mail):"), QStringLiteral("SMPT Server(mail):"),
                                          QStringLiteral("User Emailadresse(mail):")};
    QLineEdit **providerEdits[] = {&LabeledEdit9, &LabeledEdit10, &LabeledEdit11, &LabeledEdit12, &LabeledEdit13};
    for (int i = 0; i < 5; ++i) {
        *providerEdits[i] = named<QLineEdit>(content, QStringLiteral("LabeledEdit%1").arg(9 + i));
        (*providerEdits[i])->setEnabled(false);
        addField(provider, providerCaptions.at(i), *providerEdits[i]);
    }
    LabeledEdit11->setEchoMode(QLineEdit::Password);
    LabeledEdit14 = named<QLineEdit>(content, QStringLiteral("LabeledEdit14"));
    LabeledEdit14->setEchoMode(QLineEdit::Password);
    addField(provider, QStringLiteral("Passwort:"), LabeledEdit14);
    Button3 = named<QPushButton>(content, QStringLiteral("Button3"));
    Button3->setText(QStringLiteral("Freigeben"));
    // No command of the box carries the provider settings yet, so there is nothing to transfer.
    Button5 = named<QPushButton>(content, QStringLiteral("Button5"));
    Button5->setText(QStringLiteral("Einstellungen übertragen"));
    Button5->setEnabled(false);
    auto *codeButtons = new QHBoxLayout;
    codeButtons->addWidget(Button3);
    codeButtons->addWidget(Button5);
    provider->addRow(codeButtons);
    page->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Fertig"));
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    keepPageWidth(ScrollBox1);
    // Opened from the settings window at this size: as much of the page as a small screen holds.
    resize(minimumSizeHint().width(), std::min(content->sizeHint().height() + Button1->sizeHint().height() + 40, 640));

    JvProgressDialog1 = named<QProgressDialog>(this, QStringLiteral("JvProgressDialog1"));
    JvProgressDialog1->setWindowTitle(QStringLiteral("Übertragung läuft"));
    JvProgressDialog1->setLabelText(QStringLiteral("Daten werden auf PeloBOX übertragen."));
    JvProgressDialog1->setRange(0, 100);
    JvProgressDialog1->setCancelButton(nullptr);
    JvProgressDialog1->setWindowModality(Qt::WindowModal);
    JvProgressDialog1->setAutoClose(false);
    JvProgressDialog1->setAutoReset(false);
    JvProgressDialog1->setMinimumDuration(0);
    JvProgressDialog1->reset();
    JvProgressDialog1->hide();

    setGroupEnabled(m_loggerFields, false);
    setGroupEnabled(m_smsFields, false);
    setGroupEnabled(m_mailFields, false);

    connect(ToggleSwitch1, &QCheckBox::clicked, this, &TPeloBOXForm::ToggleSwitch1Click);
    connect(ToggleSwitch2, &QCheckBox::clicked, this, &TPeloBOXForm::ToggleSwitch2Click);
    connect(ToggleSwitch3, &QCheckBox::clicked, this, &TPeloBOXForm::ToggleSwitch3Click);
    connect(Button1, &QPushButton::clicked, this, &TPeloBOXForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPeloBOXForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TPeloBOXForm::Button3Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        if (text.size() <= SmsTextLimit)
            return;
        Memo1->setPlainText(text.left(SmsTextLimit));
        Memo1->moveCursor(QTextCursor::End);
    });
}

TPeloBOXForm::~TPeloBOXForm() = default;

void TPeloBOXForm::setScheduler(LoggerProgramming::Scheduler scheduler)
{
    m_scheduler = std::move(scheduler);
}

BoxTelnetLink *TPeloBOXForm::link() const
{
    if (m_link)
        return m_link;
    return DeviceLinkServices ? DeviceLinkServices->ipwTelnet1 : nullptr;
}

void TPeloBOXForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPeloBOXForm::FormShow()
{
    DateTimePicker3->setDate(Date());
    DateTimePicker4->setDate(Date());
    DateTimePicker1->setTime(Time());
    DateTimePicker2->setTime(Time());
}

void TPeloBOXForm::setGroupEnabled(const QList<QWidget *> &fields, bool enabled)
{
    for (QWidget *field : fields)
        field->setEnabled(enabled);
}

void TPeloBOXForm::ToggleSwitch1Click()
{
    setGroupEnabled(m_smsFields, ToggleSwitch1->isChecked());
}

void TPeloBOXForm::ToggleSwitch2Click()
{
    setGroupEnabled(m_mailFields, ToggleSwitch2->isChecked());
}

void TPeloBOXForm::ToggleSwitch3Click()
{
    const bool on = ToggleSwitch3->isChecked();
    setGroupEnabled(m_loggerFields, on);
    if (on)
        DateTimePicker1->setFocus();
}

bool TPeloBOXForm::transferRunning() const
{
    return m_programming && m_programming->running();
}

void TPeloBOXForm::Button2Click()
{
    if (transferRunning())
        return;
    JvProgressDialog1->setValue(0);
    JvProgressDialog1->show();

    LoggerProgram program;
    program.loggerOn = ToggleSwitch3->isChecked();
    program.startTime = DateTimePicker1->time();
    program.endTime = DateTimePicker2->time();
    program.startDate = DateTimePicker3->date();
    program.endDate = DateTimePicker4->date();
    program.interval = LabeledEdit4->text();
    program.fileName = LoggerProgramming::logFileName(program.startDate, program.startTime);
    LabeledEdit8->setText(program.fileName);
    program.sms = ToggleSwitch1->isChecked();
    program.smsTimes = ComboBox1->currentIndex();
    program.phoneNumber = LabeledEdit3->text();
    program.smsText = Memo1->toPlainText();

    m_programming = std::make_unique<LoggerProgramming>(
        [this](const QByteArray &block) {
            BoxTelnetLink *telnet = link();
            return telnet && telnet->send(block);
        },
        m_scheduler);
    m_programming->onProgress = [this](int percent) { JvProgressDialog1->setValue(percent); };
    m_programming->onFinished = [this](bool ok, const QByteArray &failed) { finishTransfer(ok, failed); };
    m_programming->start(program);
}

void TPeloBOXForm::finishTransfer(bool ok, const QByteArray &failed)
{
    JvProgressDialog1->hide();
    if (ok)
        return;
    MessageDlg(QStringLiteral("Die Daten konnten nicht an PeloBOX übertragen werden.\r\n"
                              "Nicht gesendet: ") +
                   QString::fromLatin1(failed),
               MsgDlgType::Error, mbOK);
}

void TPeloBOXForm::Button1Click()
{
    if (transferRunning())
        return;
    if (DeviceLink.BoxLoggerActive) {
        if (BoxTelnetLink *telnet = link())
            telnet->disconnectFromBox();
        // The box records on its own now; the polling shows it as logging and does not call it.
        DeviceLink.BoxConnected = false;
        DeviceLink.DeviceConnected = false;
    }
    accept();
}

void TPeloBOXForm::reject()
{
    Button1Click();
}

void TPeloBOXForm::Button3Click()
{
    if (LabeledEdit14->text() != serviceCode()) {
        MessageDlg(QStringLiteral("Entschuldigung, falsches Passwort !"), MsgDlgType::Warning, mbOK);
        return;
    }
    for (QLineEdit *edit : {LabeledEdit9, LabeledEdit10, LabeledEdit11, LabeledEdit12, LabeledEdit13})
        edit->setEnabled(true);
}
