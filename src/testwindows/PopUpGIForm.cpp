#include "testwindows/PopUpGIForm.h"

#include "platform/dialogs/NamedWidgets.h"
#include "testwindows/RunSounds.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TPopUpGIForm *PopUpGIForm = nullptr;

TPopUpGIForm::TPopUpGIForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PopUpGIForm"));
    setWindowTitle(QStringLiteral("Wasserzugabe"));
    setFixedSize(323, 220);
    setAutoFillBackground(true);
    QPalette red = palette();
    red.setColor(QPalette::Window, QColor(0xFF, 0, 0));
    setPalette(red);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    auto *title = named<QLabel>(this, QStringLiteral("PanelTitel"));
    title->setText(QStringLiteral("Wasserzugabe"));
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(36);
    title->setAutoFillBackground(true);
    QPalette sky = title->palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    title->setPalette(sky);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Bitte geben Sie  nun 250 ml Wasser hinzu!"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPointSize(16);
    big.setBold(true);
    Label1->setFont(big);
    QPalette text = Label1->palette();
    text.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    Label1->setPalette(text);
    layout->addWidget(Label1, 1);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("OK"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Button1);
    row->addStretch();
    layout->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &TPopUpGIForm::Button1Click);
}

void TPopUpGIForm::prompt(const QString &text)
{
    Label1->setText(text);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
}

void TPopUpGIForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPopUpGIForm::FormShow()
{
    // The window stays on top (its flags); showing it again brings it above earlier top-most ones.
    raise();
}

void TPopUpGIForm::Button1Click()
{
    stopRunSounds();
    close();
}
