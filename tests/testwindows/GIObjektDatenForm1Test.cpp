#include "ScriptedMessages.h"
#include "TempHome.h"

#include "common/TestRun.h"
#include "standards/GeneralinspektionStandards.h"
#include "testwindows/GIObjektDatenForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The part of the separator window the dialog writes into.
class SeparatorStandIn : public QWidget {
public:
    SeparatorStandIn()
    {
        setObjectName(QStringLiteral("GeneralinspektionForm"));
        norm = new QComboBox(this);
        norm->setObjectName(QStringLiteral("ComboPrüfnorm"));
        norm->addItems(GeneralinspektionStandards::pruefnormItems());
        for (const char *name : {"EditPrüfoberfläche", "EditBenetzteFläche", "EditZulWasserverlustML", "EditPrüfzeit"})
            (new QLineEdit(this))->setObjectName(QString::fromUtf8(name));
        for (const char *name : {"PanelPrüfzeit", "PanelPrüfzeit2"})
            (new QLabel(this))->setObjectName(QString::fromUtf8(name));
    }
    QString text(const char *name) const
    {
        if (auto *edit = findChild<QLineEdit *>(QString::fromUtf8(name)))
            return edit->text();
        return findChild<QLabel *>(QString::fromUtf8(name))->text();
    }
    QComboBox *norm;
};

template <typename W> W *child(QWidget *root, const char *name)
{
    W *widget = root->findChild<W *>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

} // namespace

TEST_F(TempHomeTest, GIObjektDatenForm1WritesTheSeparatorFieldsAsTheUserTypes)
{
    SeparatorStandIn separator;
    separator.norm->setCurrentIndex(0);
    TGIObjektDatenForm1 dialog(&separator);
    EXPECT_EQ(GIObjektDatenForm1, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("GI Objektdaten"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    dialog.show();

    auto *diameter = child<QLineEdit>(&dialog, "EditDurchmesserDeckel1");
    EXPECT_FALSE(diameter->isEnabled());
    child<QCheckBox>(&dialog, "CheckDeckelJA1")->click();
    EXPECT_TRUE(diameter->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&dialog, "EditDeckelBreite1")->isEnabled());

    QTest::keyClicks(diameter, QStringLiteral("800"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "EditHöheDeckel1"), QStringLiteral("200"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "EditFüllHöhe1")->text(), QStringLiteral("180"));
    EXPECT_EQ(separator.text("EditPrüfoberfläche"), QStringLiteral("0,503"));
    EXPECT_EQ(separator.text("EditZulWasserverlustML"), QStringLiteral("250"));
    EXPECT_EQ(separator.text("PanelPrüfzeit"), QStringLiteral("00:30:00"));
    EXPECT_DOUBLE_EQ(TestRun.Probes[1].AllowedLoss, 0.025);

    child<QPushButton>(&dialog, "ButtonOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TempHomeTest, GIObjektDatenForm1StaysOpenWithoutFillHeightUnderTheMonolithStandard)
{
    ScriptedMessages messages;
    SeparatorStandIn separator;
    separator.norm->setCurrentIndex(1);
    TGIObjektDatenForm1 dialog(&separator);
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, "EditMonolithDurchmesser1"), QStringLiteral("3000"));
    QTest::keyClicks(child<QLineEdit>(&dialog, "EditMonolithHöhe1"), QStringLiteral("1000"));
    EXPECT_EQ(separator.text("EditPrüfoberfläche"), QStringLiteral("7,069"));

    child<QPushButton>(&dialog, "ButtonOK")->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Bitte Füllhöhe angeben!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}
