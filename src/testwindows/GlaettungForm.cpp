#include "testwindows/GlaettungForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

TGlaettungForm *GlaettungForm = nullptr;

namespace {

// A click on the track moves the thumb there (not a page step), always onto a whole step.
class StepSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            const int value =
                QStyle::sliderValueFromPosition(minimum(), maximum(), event->position().toPoint().x(), width());
            setValue(value);
        }
        QSlider::mousePressEvent(event);
    }
};

} // namespace

TGlaettungForm::TGlaettungForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GlaettungForm"));
    setWindowTitle(QStringLiteral("Messwertglättung"));
    resize(635, 379);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    auto *heading = named<QLabel>(this, QStringLiteral("LabelUeberschrift"));
    heading->setText(QStringLiteral("Messwertglättung aktivieren ?"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumHeight(48);
    heading->setAutoFillBackground(true);
    QPalette band = heading->palette();
    band.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    heading->setPalette(band);
    QFont headingFont = heading->font();
    headingFont.setPointSize(14);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    auto *text = named<QLabel>(this, QStringLiteral("LabelErklaerung"));
    text->setText(QStringLiteral(
        "Da das Medium im zu messenden Behälter den äußeren Witterungseinflüssen ausgesetzt ist (Wind, Regen, "
        "Sonneneinstrahlung), haben Sie hier die Möglichkeit die Messwertglättung zuzuschalten. Je höher Sie die "
        "Glättung einstellen, um so träger reagiert Ihre Sonde auf diese Einflüsse.  "));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setContentsMargins(20, 8, 20, 8);
    layout->addWidget(text);

    SliderMesswert = new StepSlider(Qt::Horizontal, this);
    SliderMesswert->setObjectName(QStringLiteral("SliderMesswert"));
    SliderMesswert->setRange(0, 4);
    SliderMesswert->setSingleStep(1);
    SliderMesswert->setPageStep(1);
    SliderMesswert->setTickPosition(QSlider::TicksBelow);
    SliderMesswert->setTickInterval(1);
    SliderMesswert->setFocusPolicy(Qt::NoFocus);
    SliderMesswert->setValue(0);
    auto *sliderRow = new QVBoxLayout;
    sliderRow->setContentsMargins(40, 0, 40, 0);
    sliderRow->addWidget(SliderMesswert);
    auto *ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("Glättung aus"), this));
    ends->addStretch();
    ends->addWidget(new QLabel(QStringLiteral("Glättung hoch"), this));
    sliderRow->addLayout(ends);
    layout->addLayout(sliderRow);

    auto *hint = named<QLabel>(this, QStringLiteral("LabelHinweis"));
    hint->setText(QStringLiteral("Bitte achten Sie zusätzlich darauf, dass auch der Konverter nicht direkter "
                                 "Sonneneinstrahlung ausgesetzt ist!"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(20, 8, 20, 8);
    layout->addWidget(hint);
    layout->addStretch();

    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Weiter Zur Messung"));
    Button1->setMinimumHeight(40);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(Button1);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    connect(Button1, &QPushButton::clicked, this, &TGlaettungForm::Button1Click);
}

int TGlaettungForm::level() const
{
    return SliderMesswert->value();
}

void TGlaettungForm::Button1Click()
{
    accept();
}
