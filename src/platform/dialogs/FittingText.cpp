#include "platform/dialogs/FittingText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <algorithm>

namespace {

class FittingText final : public QObject {
public:
    FittingText(QLabel *label, double minimumPointSize)
        : QObject(label)
        , m_font(label->font())
        , m_minimum(minimumPointSize)
    {
        label->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The text may have changed since the last drawing: a label tells no one of a new text.
        if (event->type() == QEvent::Paint)
            fit(static_cast<QLabel *>(watched));
        return false;
    }

private:
    void fit(QLabel *label) const
    {
        const double width = label->contentsRect().width() - 2 * label->margin();
        QFont font = m_font;
        const auto fits = [&] { return QFontMetricsF(font, label).horizontalAdvance(label->text()) <= width; };
        while (font.pointSizeF() > m_minimum && !fits())
            font.setPointSizeF(std::max(m_minimum, font.pointSizeF() - 0.5));
        // Setting the font it has would draw it again without end.
        if (font != label->font())
            label->setFont(font);
    }

    QFont m_font;
    double m_minimum;
};

} // namespace

void keepTextWithinWidth(QLabel *label, double minimumPointSize)
{
    new FittingText(label, minimumPointSize);
}
