#include "OpenBoxes.h"

#include "platform/QtTranslations.h"
#include "platform/dialogs/FittingText.h"
#include "platform/dialogs/FormBinder.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/QtMessagePresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Qt's line edit keeps a pasted "\r\n"; each field of the program takes its text as one line.
TEST(SingleLineFields, APastedOrSetLineBreakBecomesABlank)
{
    const QString pasted = QStringLiteral("Muster GmbH\r\n[Update]\r\nServer=http://127.0.0.1:9/");
    const QString oneLine = QStringLiteral("Muster GmbH [Update] Server=http://127.0.0.1:9/");
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    auto *digits = new QLineEdit(&window);
    digits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), digits));
    window.show();

    QGuiApplication::clipboard()->setText(pasted);
    for (QLineEdit *field : {edit, combo->lineEdit()}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), oneLine);
        EXPECT_EQ(field->cursorPosition(), oneLine.size());
        field->clear();
        field->insert(QStringLiteral("a\u2028b\nc"));
        EXPECT_EQ(field->text(), QStringLiteral("a b c"));
    }
    EXPECT_EQ(combo->currentText(), QStringLiteral("a b c"));
    edit->setText(pasted);
    EXPECT_EQ(edit->text(), oneLine);
    // A field with a check of its own keeps it: the paste is refused whole.
    digits->setText(QStringLiteral("12"));
    QTest::keyClick(digits, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(digits->text(), QStringLiteral("12"));
}

// A label that keeps its text within its width: the font steps down only as far as the text
// needs, never below the minimum, and a shorter text gets the first font back. The minima lie off
// the half-point steps from the first size, where a step past the minimum would show.
TEST(FittingText, TheFontStepsDownToTheTextButNeverBelowTheMinimum)
{
    QWidget window;
    auto *label = new QLabel(&window);
    label->setFixedWidth(120);
    QFont first = label->font();
    first.setPointSizeF(11.0);
    label->setFont(first);
    keepTextWithinWidth(label, 6.25);
    window.show();
    const auto shownSize = [label](const QString &text) {
        label->setText(text);
        label->grab(); // drawn
        return label->font().pointSizeF();
    };
    const auto widthAt = [label](double size, const QString &text) {
        QFont font = label->font();
        font.setPointSizeF(size);
        return QFontMetricsF(font, label).horizontalAdvance(text);
    };
    const double room = label->contentsRect().width();

    const QString fits = QStringLiteral("1,5");
    EXPECT_EQ(shownSize(fits), 11.0);

    // Just too wide at the first size: the largest half-point step down that fits it.
    QString wider = fits;
    while (widthAt(11.0, wider) <= room)
        wider += QLatin1Char('8');
    const double stepped = shownSize(wider);
    EXPECT_LT(stepped, 11.0);
    EXPECT_GT(stepped, 6.25);
    EXPECT_LE(widthAt(stepped, wider), room);
    EXPECT_GT(widthAt(stepped + 0.5, wider), room) << "no larger step fits";

    // Too long even at the minimum: drawn at the minimum, cut at the side.
    const QString tooLong = QString(60, QLatin1Char('8'));
    ASSERT_GT(widthAt(6.25, tooLong), room);
    EXPECT_EQ(shownSize(tooLong), 6.25);

    EXPECT_EQ(shownSize(fits), 11.0) << "a short text again gets the first font";
}

TEST(ModalOpener, HookReceivesTheWindow)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TestDialog"));
    QString opened;
    setModalHook([&](QDialog *d) {
        opened = d->objectName();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowModal(&dialog), int(QDialog::Accepted));
    setModalHook({});
    EXPECT_EQ(opened, QStringLiteral("TestDialog"));
}

TEST(FormBinder, RoundTripsControlsByNameAndAppliesOnlyChanges)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("EditPrüfoberfläche"));
    edit->setText(QStringLiteral("1,5"));
    auto *combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("ComboForm"));
    combo->addItems({QStringLiteral("rund"), QStringLiteral("eckig")});
    int comboSignals = 0;
    QObject::connect(combo, &QComboBox::currentIndexChanged, [&] { ++comboSignals; });

    FormState state;
    FormBinder::read(&window, state);
    EXPECT_EQ(state.text(QStringLiteral("EditPrüfoberfläche")), QStringLiteral("1,5"));
    EXPECT_EQ(state.items(QStringLiteral("ComboForm")).size(), 2);
    EXPECT_EQ(state.itemIndex(QStringLiteral("ComboForm")), 0);
    EXPECT_TRUE(state.takeChanged().isEmpty());

    state.setItemIndex(QStringLiteral("ComboForm"), 1);
    state.setEnabled(QStringLiteral("EditPrüfoberfläche"), false);
    EXPECT_EQ(state.itemText(QStringLiteral("ComboForm")), QStringLiteral("eckig"));
    FormBinder::apply(&window, state);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(comboSignals, 0);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->text(), QStringLiteral("1,5"));

    state.setItemIndex(QStringLiteral("ComboForm"), 5); // out of range: nothing chosen
    FormBinder::apply(&window, state);
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST(QtTranslations, QtsOwnDialogMenuAndErrorTextsAreGerman)
{
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList menuTexts;
    for (QAction *action : menu->actions())
        menuTexts << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(menuTexts.contains(QStringLiteral("&Kopieren"))) << menuTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(menuTexts.contains(QStringLiteral("Alles auswählen")));

    QFile missing(QStringLiteral("/nonexistent/PeloDP.ini"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(missing.errorString(), QStringLiteral("Die Datei oder das Verzeichnis konnte nicht gefunden werden"));
    QByteArray notAnImage("kein Bild");
    QBuffer buffer(&notAnImage);
    QImageReader reader(&buffer, "jpg");
    EXPECT_TRUE(reader.read().isNull());
    EXPECT_EQ(reader.errorString(), QStringLiteral("Die Bilddaten konnten nicht gelesen werden"));
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "Copy &Link Location"),
              QStringLiteral("&Link-Adresse kopieren"));
    EXPECT_EQ(QCoreApplication::translate("QIODevice", "Permission denied"), QStringLiteral("Zugriff verweigert"));
}

TEST(QtTranslations, SerialPortErrorsInTheDeviceMessagesAreGerman)
{
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()));
    // The text a port held by another program gives on opening.
    EXPECT_EQ(QCoreApplication::translate("QSerialPort", "Permission error while locking the device"),
              QStringLiteral("Fehlende Zugriffsberechtigung beim Sperren des Geräts"));
}

TEST(QtMessagePresenter, ABoxIsWideEnoughForItsCaption)
{
    const QString caption = QStringLiteral("PeloDP - Dichtheitsprüfung vor Ort");
    QtMessagePresenter presenter(caption);
    setMessagePresenter(&presenter);
    const struct {
        MsgDlgType type;
        bool plain;
        QString caption;
    } boxes[] = {
        {MsgDlgType::Custom, true, caption},
        {MsgDlgType::Error, false, QString()},
        {MsgDlgType::Confirmation, false, QStringLiteral("Möchten Sie wirklich löschen? Die Zeile ist dann weg.")},
    };
    for (const auto &b : boxes) {
        MessageRequest request;
        request.text = QStringLiteral("OK?");
        request.type = b.type;
        request.plain = b.plain;
        request.caption = b.caption;
        QString shownCaption;
        int width = 0;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            shownCaption = box->windowTitle();
            width = box->frameGeometry().width();
            static_cast<QDialog *>(box)->reject();
        });
        presenter.present(request);
        SCOPED_TRACE(shownCaption.toStdString());
        EXPECT_GE(width, QtMessagePresenter::captionWidth(shownCaption));
        EXPECT_GT(QtMessagePresenter::captionWidth(shownCaption),
                  QFontMetrics(QApplication::font()).horizontalAdvance(shownCaption));
    }
    setMessagePresenter(nullptr);
}

// Notices raised while a modal window stands open (a test window, or a box over it), whichever
// window is active (none, or another notice): each shows once while it stands open, above the
// topmost modal window, and closes with its OK clicked through the window system, which drops
// clicks on windows that a modal window blocks.
TEST(QtMessagePresenter, ANoticeClosesWithItsOkWhateverModalWindowIsOpen)
{
    QtMessagePresenter presenter;
    setMessagePresenter(&presenter);
    const QString gone = QStringLiteral("Der USB-Konverter an COM5 ist nicht mehr angeschlossen.");
    const auto clickOk = [](QMessageBox *box) {
        QAbstractButton *ok = box->buttons().value(0);
        ASSERT_NE(ok, nullptr);
        clickThroughWindowSystem(ok);
    };

    QWidget main;
    main.show();
    QDialog testWindow(&main);
    QMessageBox question(&testWindow);
    question.setText(QStringLiteral("Prüfung abbrechen?"));
    for (QDialog *modal : {&testWindow, static_cast<QDialog *>(&question)}) {
        SCOPED_TRACE(modal == &testWindow ? "over the test window" : "over a box over the test window");
        modal->setWindowModality(Qt::ApplicationModal);
        modal->show();
        // The program is not the active one while the technician looks at another.
        QApplication::setActiveWindow(nullptr);
        MessageNotice(gone, MsgDlgType::Error);
        MessageNotice(gone, MsgDlgType::Error);
        const QList<QMessageBox *> shown = openBoxes(gone);
        ASSERT_EQ(shown.size(), 1) << "the same notice is not stacked";
        EXPECT_EQ(shown.first()->windowHandle()->transientParent(), modal->windowHandle());
        // The next notice comes while the first is the active window, which may close before it.
        QApplication::setActiveWindow(shown.first());
        ASSERT_EQ(QApplication::activeWindow(), shown.first());
        MessageNotice(QStringLiteral("Die Box antwortet nicht."), MsgDlgType::Error);
        const QList<QMessageBox *> next = openBoxes(QStringLiteral("Die Box antwortet nicht."));
        ASSERT_EQ(next.size(), 1);
        EXPECT_EQ(next.first()->windowHandle()->transientParent(), modal->windowHandle())
            << "it stands over the modal window, not over the first notice";
        clickOk(shown.first());
        EXPECT_TRUE(openBoxes(gone).isEmpty()) << "its OK closed it";
        MessageNotice(gone, MsgDlgType::Error);
        EXPECT_EQ(openBoxes(gone).size(), 1) << "told again once the first was closed";
        for (const QString &text : {gone, QStringLiteral("Die Box antwortet nicht.")})
            for (QMessageBox *box : openBoxes(text))
                clickOk(box);
        EXPECT_TRUE(openBoxes(gone).isEmpty());
        EXPECT_TRUE(openBoxes(QStringLiteral("Die Box antwortet nicht.")).isEmpty());
    }
    question.hide();
    testWindow.hide();
    setMessagePresenter(nullptr);
}

// A notice stays open and answerable with its own OK, whatever modal window opens after it or
// closes before it: a question answered after the notice came over it, a dialog over which it
// came closed, a question or a dialog opened after it, each in its own event loop as the program
// runs them. Its OK is clicked through the window system, which drops clicks on windows that a
// modal window blocks, while the topmost modal window stays open.
TEST(QtMessagePresenter, ANoticeStaysAnswerableWhateverModalWindowOpensAfterItOrClosesBeforeIt)
{
    QtMessagePresenter presenter;
    setMessagePresenter(&presenter);
    const QString gone = QStringLiteral("Der USB-Konverter an COM5 ist nicht mehr angeschlossen.");
    QWidget main;
    main.show();
    const auto notices = [&gone] { return openBoxes(gone); };
    // A modal dialog over `parent` (nullptr: a window of its own), closed once `inside` has run in
    // its loop.
    const auto dialogOver = [](QWidget *parent, const std::function<void()> &inside) {
        QDialog window(parent);
        QTimer::singleShot(0, &window, [&] {
            const auto close = qScopeGuard([&] { window.done(0); });
            inside();
        });
        ShowModal(&window);
    };
    // Over the topmost window: the test window over the main window first.
    const auto dialog = [&](const std::function<void()> &inside) {
        QWidget *over = QApplication::activeModalWidget();
        dialogOver(over ? over : &main, inside);
    };
    // A question, answered "Ja" with a click once `inside` has run in its loop.
    const auto question = [](const std::function<void()> &inside) {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const auto answer = qScopeGuard([&] {
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == QStringLiteral("&Ja"))
                        clickThroughWindowSystem(button);
                }
                if (box->isVisible())
                    box->reject();
            });
            inside();
        });
        EXPECT_EQ(MessageDlg(QStringLiteral("Prüfung abbrechen?"), MsgDlgType::Confirmation, mbYesNo), mrYes);
    };
    const auto notice = [&] {
        MessageNotice(gone, MsgDlgType::Error);
        MessageNotice(gone, MsgDlgType::Error);
        EXPECT_EQ(notices().size(), 1) << "the same notice is not stacked";
    };
    const auto answerNotice = [&] {
        QCoreApplication::processEvents(); // what the modal window's loop would do before the click
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        const QList<QMessageBox *> shown = notices();
        ASSERT_EQ(shown.size(), 1) << "the notice stands open";
        MessageNotice(gone, MsgDlgType::Error);
        EXPECT_EQ(notices(), shown) << "told again while it stands open, it is not stacked";
        EXPECT_EQ(shown[0]->windowHandle()->transientParent(), modal->windowHandle())
            << "it stands above the topmost modal window";
        clickThroughWindowSystem(shown[0]->buttons().value(0));
        EXPECT_TRUE(notices().isEmpty()) << "its OK closed it";
        EXPECT_EQ(QApplication::activeModalWidget(), modal) << "the modal window stays open";
    };

    const struct {
        const char *name;
        std::function<void()> run;
    } cases[] = {
        {"the question it came over is answered first",
         [&] {
             dialog([&] {
                 question(notice);
                 answerNotice();
             });
         }},
        {"the dialog it came over closes first",
         [&] {
             dialog([&] {
                 dialog(notice);
                 answerNotice();
             });
         }},
        {"a question is asked after it",
         [&] {
             dialog([&] {
                 notice();
                 question(answerNotice);
             });
         }},
        {"a dialog opens after it",
         [&] {
             dialog([&] {
                 notice();
                 dialog(answerNotice);
             });
         }},
        {"a dialog of its own opens after it",
         [&] {
             dialog([&] {
                 notice();
                 dialogOver(nullptr, answerNotice);
             });
         }},
        {"it came before the test window opened",
         [&] {
             notice();
             dialog(answerNotice);
         }},
        {"the dialog it came over closes, then a question is asked",
         [&] {
             dialog([&] {
                 dialog(notice);
                 question(answerNotice);
             });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        EXPECT_TRUE(notices().isEmpty());
        for (QMessageBox *box : notices())
            box->accept();
    }
    setMessagePresenter(nullptr);
}

// A question withdrawn by its asker while it stands open (the run it asks about ended) closes,
// also under a box shown over it, and its asker gets no answer to act on; an answer given before
// stands.
TEST(QtMessagePresenter, AQuestionWithdrawnWhileOpenClosesWithoutAnAnswer)
{
    QtMessagePresenter presenter;
    setMessagePresenter(&presenter);
    const auto reset = qScopeGuard([] { setMessagePresenter(nullptr); });
    QWidget main;
    main.show();
    const QString asked = QStringLiteral("Prüfung abbrechen? Soll trotzdem ein Protokoll erzeugt werden?");
    const QString told = QStringLiteral("Messgerätefehler... Prüfung wurde abgebrochen...");
    enum class Then { Withdrawn, WithdrawnThenTold, WithdrawnUnderABox, AnsweredJa };
    const struct {
        const char *what;
        Then then;
        int result;
    } cases[] = {
        {"withdrawn", Then::Withdrawn, mrNone},
        {"withdrawn, then a message shown", Then::WithdrawnThenTold, mrNone},
        {"withdrawn while a message stands over it", Then::WithdrawnUnderABox, mrNone},
        {"answered Ja, then withdrawn", Then::AnsweredJa, mrYes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WithdrawableQuestion question;
        bool toldOverIt = false;
        QTimer::singleShot(0, [&] {
            const QList<QMessageBox *> open = openBoxes(asked);
            ASSERT_EQ(open.size(), 1);
            QMessageBox *box = open.first();
            ASSERT_TRUE(question.isOpen());
            switch (c.then) {
            case Then::Withdrawn:
                question.withdraw();
                break;
            case Then::WithdrawnThenTold:
                question.withdraw();
                QTimer::singleShot(0, [&] {
                    EXPECT_TRUE(openBoxes(asked).isEmpty()) << "gone before the message comes";
                    ASSERT_EQ(openBoxes(told).size(), 1);
                    openBoxes(told).first()->reject();
                });
                MessageDlg(told, MsgDlgType::Warning, mbOK);
                break;
            case Then::WithdrawnUnderABox:
                QTimer::singleShot(0, [&] {
                    question.withdraw();
                    EXPECT_TRUE(openBoxes(asked).isEmpty());
                    ASSERT_EQ(openBoxes(told).size(), 1) << "the message over it stays for the user";
                    toldOverIt = true;
                    openBoxes(told).first()->reject();
                });
                MessageDlg(told, MsgDlgType::Warning, mbOK);
                EXPECT_TRUE(toldOverIt);
                break;
            case Then::AnsweredJa:
                for (QAbstractButton *button : box->buttons())
                    if (button->text() == QStringLiteral("&Ja"))
                        button->click();
                question.withdraw();
                break;
            }
        });
        EXPECT_EQ(question.ask(asked, MsgDlgType::Warning, mbYesNoCancel), c.result);
        EXPECT_FALSE(question.isOpen());
        EXPECT_TRUE(openBoxes(asked).isEmpty());
        question.withdraw(); // nothing open: nothing happens
    }
}
