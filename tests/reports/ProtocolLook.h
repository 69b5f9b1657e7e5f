#pragma once

// What a user gets from the end of a test, checked on the PDF: the company as set in the settings
// window, its logo, the photos chosen in the window's slots and the run chart with its curve.
#include "PdfTools.h"

#include "app/EinstellungenForm.h"
#include "testrun/ChartPainter.h"
#include "testwindows/PhotoSlots.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace ProtocolLook {

inline const QString Company = QStringLiteral("Kanal Huber GmbH");
inline const QString CompanyTown = QStringLiteral("50667 Köln");

// The company and a logo set in the settings window as a user sets them, not saved: the
// protocols take what the window shows.
inline void setCompanyInSettingsWindow()
{
    EinstellungenForm->EditFirma->setText(Company);
    EinstellungenForm->EditStraße->setText(QStringLiteral("Am Bach 3"));
    EinstellungenForm->EditPLZ->setText(QStringLiteral("50667"));
    EinstellungenForm->EditOrt->setText(QStringLiteral("Köln"));
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(QColor(0x20, 0x40, 0x90));
    EinstellungenForm->ShowLogo(logo);
    EinstellungenForm->ComboBox4->setCurrentIndex(0); // "Verwende Logo:" "Ja"
}

// Chooses one photo of its own colour for each of the first `count` slots of `photoSlots` through its
// buttons, as a user does: "◀" back to the first slot, then "Bild wählen" answered by the file
// dialog and "▶".
inline void choosePhotos(TPhotoSlots *photoSlots, int count, const QString &folder)
{
    const auto saved = TPhotoSlots::pickFile;
    while (photoSlots->current() > 1)
        photoSlots->ButtonZurück->click();
    for (int n = 1; n <= count; ++n) {
        const QString file = QStringLiteral("%1/foto-%2-%3.jpg").arg(folder).arg(quintptr(photoSlots)).arg(n);
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(n * 70, 180, 220));
        ASSERT_TRUE(photo.save(file, "JPEG"));
        TPhotoSlots::pickFile = [file](QWidget *) { return file; };
        photoSlots->ButtonWählen->click();
        if (n < 4)
            photoSlots->ButtonVor->click();
    }
    TPhotoSlots::pickFile = saved;
}

// The protocol of a finished run: the company, the axis titles, exactly the chosen photos and one
// logo per chart page as pictures, and on each of the first `chartPages` pages (each with its logo:
// a joint protocol has a page per joint) the green curve in the chart frame.
inline void expectRunProtocol(const QString &pdf, int photos, int chartPages = 1)
{
    SCOPED_TRACE(pdf.toStdString());
    const QString text = pdfText(pdf);
    for (const QString &expected : {QStringLiteral("Zeit"), QStringLiteral("Druck (mbar)"), Company, CompanyTown})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    const QStringList images =
        runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n')).mid(2);
    EXPECT_EQ(images.filter(QRegularExpression(QStringLiteral("\\S"))).size(), photos + chartPages)
        << "the photos and the logo";
    // The chart frames lie in the middle of page 1 (below the result texts, above the verdict).
    for (int page = 1; page <= chartPages; ++page) {
        const QImage image = pdfPageImage(pdf, page, 100);
        const QRect curve = colourBox(image, ChartPainter::CurveColour);
        EXPECT_GT(curve.width(), image.width() / 50) << "a curve is drawn on page " << page;
        EXPECT_GT(curve.top(), image.height() * 4 / 10);
        EXPECT_LT(curve.bottom(), image.height() * 85 / 100);
    }
}

// A field that may read differently in the protocol a test ended with and in its re-issue from
// the archive: the texts `pattern` matches are left out of the comparison, for `reason`.
struct MayDiffer {
    const char *pattern;
    const char *reason;
};

// The re-issued protocol's text is the text of the protocol the test ended with, but for the
// fields listed; each listed field must be found in the live protocol, so the list stays true.
inline void expectReissuedAsLive(const QString &liveText, const QString &reissuedText,
                                 const QList<MayDiffer> &mayDiffer = {})
{
    QString live = liveText;
    QString reissued = reissuedText;
    for (const MayDiffer &field : mayDiffer) {
        const QRegularExpression pattern(QString::fromUtf8(field.pattern));
        EXPECT_TRUE(live.contains(pattern)) << "no field " << field.pattern << " in the live protocol";
        const QString left = QStringLiteral("<%1>").arg(QString::fromUtf8(field.reason));
        live.replace(pattern, left);
        reissued.replace(pattern, left);
    }
    EXPECT_EQ(reissued.toStdString(), live.toStdString());
}

// What a protocol's text prints beside `label`: the rest of the label's line, its spaces made
// single; null when no line holds the label.
inline QString besideLabel(const QString &text, const QString &label)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(label);
        if (at >= 0)
            return line.mid(at + label.size()).simplified();
    }
    return {};
}

} // namespace ProtocolLook
