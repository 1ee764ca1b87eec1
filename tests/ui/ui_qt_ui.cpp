#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

#include "qt_ui.h"
#include "script_runner.h"
#include "scripted_ui.h"
#include "temp_root.h"

namespace velmora::test {
namespace {

// Puts script files below the temporary root. The dialog tests use it as well, for the folders
// that folder() and root() give them.
class RunScriptTest : public TempRootTest {
protected:
    // Writes a script into the folder (created) and gives its path.
    QString script(const QString& folderName, const QByteArray& lines)
    {
        // The file name is appended with nothing between, so this relies on folder() ending its
        // path in a slash.
        const QString path = folder(folderName) + QStringLiteral("BACKIT.BAT");
        QFile file(path);
        // ASSERT_TRUE would not compile here, as it returns without a value from a function that
        // gives a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes reach the disk when file is destroyed on return, so a caller gets the path of
        // a finished, closed script. No execute bit is set, so a run has to work without one.
        file.write(lines);
        return path;
    }

    // A stand-in terminal emulator, a program of its own.
    QString terminal(const QString& folderName, const QByteArray& lines)
    {
        // The first line names the interpreter, which lets the system start the file directly as a
        // program.
        const QString path = script(folderName, "#!/bin/sh\n" + lines);
        // Adds the owner's execute bit to the permissions the file already has; without it the
        // terminal could not be started.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
};

TEST_F(RunScriptTest, WithoutADisplayTheScriptRunsDirectlyAndItsExitCodeComesBack)
{
    // An empty terminal is the case under test. With one found, the runs below would go through it
    // instead of running the script directly.
    EXPECT_TRUE(findScriptConsole().terminal.isEmpty());
    const QString marker = root() + QStringLiteral("ran");
    // $0 is the script's own path in the folder plain, so ../ran from there is the marker in the
    // root. Exit code 3 is neither plain success nor the usual 1, so it has to come from the
    // script.
    const QString path = script(QStringLiteral("plain"), "echo ran >\"$(dirname \"$0\")/../ran\"\nexit 3\n");
    EXPECT_EQ(qtUi().runScript(path), 3);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_EQ(qtUi().runScript(script(QStringLiteral("ok"), "true\n")), 0);
}

TEST_F(RunScriptTest, APauseCannotBlockBecauseInputIsClosed)
{
    // read fails at once on closed input, and the script says so.
    const QString path = script(QStringLiteral("pause"), "echo Press Enter\nif read x; then exit 0; else exit 7; fi\n");
    // With input left open, read would wait for a line and hold up the test. 7 marks the branch
    // taken when read fails, 0 the one taken when it gets a line.
    EXPECT_EQ(qtUi().runScript(path), 7);
}

TEST_F(RunScriptTest, AQuoteOrBlankInTheFolderNameRunsNoCommand)
{
    const QString victim = root() + QStringLiteral("victim");
    // The unnamed QFile creates an empty file and closes it again at the end of the statement.
    QFile(victim).open(QIODevice::WriteOnly);
    // The name holds quotes of both kinds, then rm with the victim's path and a command
    // substitution. Were the script's path pasted into a command line unquoted or badly quoted,
    // the shell could delete the victim or create x. The victim's path contains slashes, so the
    // name spreads over several nested folders.
    const QString folderName = QStringLiteral("it's a \"test\"; rm -f '") + victim + QStringLiteral("'; $(touch x)");
    const QString path = script(folderName, "exit 5\n");
    EXPECT_EQ(qtUi().runScript(path), 5);
    EXPECT_TRUE(QFile::exists(victim));
    // A relative x would land in the working directory of the shell that ran touch, which is the
    // test's own if the shell inherits it.
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/x")));
}

TEST_F(RunScriptTest, AMissingScriptReportsFailure)
{
    // -1 lies outside the 0 to 255 of an exit status, so a caller can tell it from a code that a
    // script returned.
    EXPECT_EQ(qtUi().runScript(root() + QStringLiteral("nothing.BAT")), -1);
}

TEST_F(RunScriptTest, AScriptKilledBySignalReportsFailure)
{
    // $$ is the shell's own process id, so the shell ends itself with signal 9 and has no exit
    // code to hand back.
    EXPECT_EQ(qtUi().runScript(script(QStringLiteral("killed"), "kill -9 $$\n")), -1);
}

// Each stage has its own code, so a failure tells where it went wrong: 99 means the terminal did
// not get -e as its first argument, 98 that the script's path did not arrive whole, and 6 that the
// script ran to its end. The exec replaces the terminal's shell with the command, so the command's
// status becomes the terminal's.
TEST_F(RunScriptTest, InATerminalTheScriptsOwnExitStatusComesBackAndPathsStayArguments)
{
    // Runs what follows "-e" as a terminal would.
    const QString terminal = this->terminal(QStringLiteral("term"), "[ \"$1\" = -e ] || exit 99\nshift\nexec \"$@\"\n");
    const QString victim = root() + QStringLiteral("victim");
    QFile(victim).open(QIODevice::WriteOnly);
    const QString path = script(QStringLiteral("it's \"odd\"; rm -f '") + victim + QStringLiteral("'"),
                                "[ -f \"$0\" ] || exit 98\nexit 6\n");
    // Naming the console here goes around findScriptConsole, so the terminal path is tested even
    // where there is no display.
    EXPECT_EQ(runShellScript(path, ScriptConsole{terminal}), 6);
    EXPECT_TRUE(QFile::exists(victim));
}

TEST_F(RunScriptTest, ATerminalThatReturnsAtOnceIsWaitedForUntilTheScriptEnds)
{
    // Hands the script over and returns at once.
    const QString terminal =
        this->terminal(QStringLiteral("detaching"), "shift\n\"$@\" </dev/null >/dev/null 2>&1 &\nexit 0\n");
    const QString marker = root() + QStringLiteral("finished");
    const QString path =
        script(QStringLiteral("slow"), "sleep 1\necho done >\"$(dirname \"$0\")/../finished\"\nexit 4\n");
    // The terminal exits with 0 while the script still sleeps for a second. Taking the terminal's
    // end for the script's would give 0 and find no marker; 4 and the marker both come from the
    // script's last two lines.
    EXPECT_EQ(runShellScript(path, ScriptConsole{terminal}), 4);
    EXPECT_TRUE(QFile::exists(marker));
}

// Acts on the next modal window of type T once it is up; a window that
// never comes fails the test.
template <typename T>
void whenShown(QObject* owner, std::function<void(T*)> act)
{
    // As a child of owner the timer dies with it, so a poll still running at the end of a test
    // does not outlive the variables that act refers to.
    auto* poll = new QTimer(owner);
    // The count lives on the heap because the callback goes on running after this function has
    // returned.
    auto* waited = new int(0);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, waited, act] {
        // The cast gives null both for no modal window and for one of another type, so either
        // counts as one more wait.
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Has to stop before act runs: act may open an event loop of its own, as accepting a
            // save dialog does to ask about replacing a file, and a further tick there would call
            // act a second time.
            poll->stop();
            act(window);
            // A window the act did not close fails the test and is closed.
            QTimer::singleShot(0, [shown = QPointer<T>(window)] {
                // The QPointer turns null once the window is deleted, so this check, which runs
                // after act has returned, does not touch a window that is already gone.
                if (shown && shown->isVisible()) {
                    ADD_FAILURE() << "the window stayed open";
                    shown->reject();
                }
            });
        } else if (++*waited > 500) {
            // At 20 ms a tick, 500 waits come to about 10 seconds; the next tick without the
            // window gives up.
            poll->stop();
            ADD_FAILURE() << "the expected window never came";
            // Closing whatever dialog is up instead lets the blocked call return, so the test
            // fails rather than hangs.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
        }
    });
    // Frees the count together with the timer, whether the window came or not.
    QObject::connect(poll, &QObject::destroyed, [waited] { delete waited; });
    // No tick arrives until an event loop runs, which here is the one inside the modal call that
    // the test makes next.
    poll->start(20);
}

TEST_F(RunScriptTest, PickedFolderEndsInASlashAndCancelGivesNothing)
{
    const QString wanted = folder(QStringLiteral("data/FLEET1"));
    QObject owner;
    whenShown<QFileDialog>(&owner, [&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Data Path"));
        dialog->setDirectory(wanted);
        // QFileDialog declares accept() protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    // wanted comes from folder() and so ends in a slash, which makes this comparison the check for
    // the slash.
    EXPECT_EQ(qtUi().pickFolder(QStringLiteral("Data Path"), root()), wanted);

    QObject again;
    whenShown<QFileDialog>(&again, [](QFileDialog* dialog) { dialog->reject(); });
    // A null and an empty QString compare equal, so this accepts either.
    EXPECT_EQ(qtUi().pickFolder(QStringLiteral("Data Path"), root()), QString());
}

TEST_F(RunScriptTest, ChosenFileComesBackAndCancelGivesNothing)
{
    const QString wanted = folder(QStringLiteral("upd")) + QStringLiteral("Velmora.EXE");
    QFile(wanted).open(QIODevice::WriteOnly);
    QObject owner;
    // Works with Qt's own file dialog, where the name box is a child widget called fileNameEdit; a
    // platform dialog has no such child to find.
    whenShown<QFileDialog>(&owner, [&](QFileDialog* dialog) {
        // Typed into the name box, as the user would; the dialog's own
        // selection follows its folder listing, which loads in the background.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // ASSERT_NE leaves this callback, not the test. The dialog is then still open, and
        // whenShown's check rejects it so that chooseFile can return.
        ASSERT_NE(name, nullptr);
        name->setText(wanted);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Select"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(qtUi().chooseFile(QStringLiteral("Find"), folder(QStringLiteral("upd")), QStringLiteral("*.EXE"),
                                QStringLiteral("Select")),
              wanted);

    QObject again;
    whenShown<QFileDialog>(&again, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(qtUi().chooseFile(QStringLiteral("Find"), root(), QString()), QString());
}

TEST_F(RunScriptTest, FileToWriteGetsItsSuffixAndAnExistingOneIsReplacedOnlyWhenConfirmed)
{
    const QString out = folder(QStringLiteral("out"));
    // Types the name into the dialog's name box and accepts, as the user would.
    const auto typeName = [](const QString& name) {
        // The callback keeps its own copy of name, since it runs after typeName has returned and
        // its argument is gone.
        return [name](QFileDialog* dialog) {
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(box, nullptr);
            box->setText(name);
            static_cast<QDialog*>(dialog)->accept();
        };
    };
    QObject owner;
    whenShown<QFileDialog>(&owner, typeName(out + QStringLiteral("renewals")));
    // The typed name has no suffix, so ics is added: renewals comes back as renewals.ics.
    EXPECT_EQ(qtUi().chooseSaveFile(QStringLiteral("Export"), out, QStringLiteral("*.ics"), QStringLiteral("ics")),
              out + QStringLiteral("renewals.ics"));

    // An existing file: the dialog asks; No keeps the dialog open, and
    // cancelling it then gives nothing.
    QFile(out + QStringLiteral("renewals.ics")).open(QIODevice::WriteOnly);
    QObject asked;
    whenShown<QFileDialog>(&asked, [&](QFileDialog* dialog) {
        // The wait for the question is armed before the name is typed, because accept() inside
        // typeName shows the question itself and does not return until it is answered.
        whenShown<QMessageBox>(&asked, [dialog](QMessageBox* box) {
            box->button(QMessageBox::No)->click();
            // Queued rather than called at once, because the file dialog is still inside its
            // accept() at this point. Left open, the dialog would fail whenShown's check.
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        typeName(out + QStringLiteral("renewals.ics"))(dialog);
    });
    EXPECT_EQ(qtUi().chooseSaveFile(QStringLiteral("Export"), out, QStringLiteral("*.ics"), QStringLiteral("ics")),
              QString());

    QObject again;
    whenShown<QFileDialog>(&again, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(qtUi().chooseSaveFile(QStringLiteral("Export"), out, QString(), QString()), QString());
}

TEST(QtUiPrinter, CancelledPrinterSelectionGivesNothing)
{
    QObject owner;
    whenShown<QPrintDialog>(&owner, [](QPrintDialog* dialog) { dialog->reject(); });
    // Cancelling comes back as an empty optional, which a caller has to test for before using the
    // value.
    EXPECT_FALSE(qtUi().selectPrinter(QStringLiteral("DEFAULT")).has_value());
}

// One row of the message table: the arguments for message(), what the box has to show for them,
// the button to press and the answer expected back.
struct MessageCase {
    Buttons buttons;
    Icon icon;
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButtons shownButtons;
    QMessageBox::StandardButton press;  // NoButton: press Esc
    Answer answer;
};
// GoogleTest finds this by the argument's type and uses it to describe a row; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << "buttons " << int(c.buttons) << " icon " << int(c.icon)
        << (c.press == QMessageBox::NoButton ? " Esc" : " click");
}

class QtMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST(QtMessage, TheBoxIsWideEnoughForItsTitle)
{
    for (const QString& title : {QStringLiteral("Delete Driver"), QStringLiteral("Can't back-up Without DEZAR")}) {
        QObject owner;
        int width = 0;
        int needed = 0;
        whenShown<QMessageBox>(&owner, [&](QMessageBox* box) {
            // The title is measured in bold and the width read while the box is still up; both are
            // compared after the call has returned.
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(title);
            width = box->width();
            box->accept();
        });
        // The text is as short as Ok, so the width has to come from the title. With a font 15
        // pixels high, the box must be more than 45 pixels wider than the title.
        qtUi().message(QStringLiteral("Ok"), title, Buttons::Ok, Icon::Exclamation);
        // The title and the frame's buttons beside it.
        EXPECT_GT(width, needed + 3 * QFontMetrics(QApplication::font()).height()) << title.toStdString();
    }
}

TEST_P(QtMessageTest, ShowsTheStandardBoxAndReturnsTheButtonPressed)
{
    const MessageCase& c = GetParam();
    // This poll has no limit on its ticks, unlike whenShown. The flag catches a message() that
    // returns without having shown a box.
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = true;
        EXPECT_EQ(box->text(), QStringLiteral("Are You Sure"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete"));
        EXPECT_EQ(box->icon(), c.shownIcon);
        EXPECT_EQ(box->standardButtons(), c.shownButtons);
        if (c.press == QMessageBox::NoButton) {
            // Esc gives the harmless answer: Cancel, No, or the only button.
            QTest::keyClick(box, Qt::Key_Escape);
            // keyClick delivers the key before it returns, so the box has to be hidden by now. The
            // reject below keeps a failed case from blocking the run.
            EXPECT_FALSE(box->isVisible());
            if (box->isVisible())
                box->reject();
        } else {
            box->button(c.press)->click();
        }
    });
    poll.start();
    const Answer answer = qtUi().message(QStringLiteral("Are You Sure"), QStringLiteral("Delete"), c.buttons, c.icon);
    EXPECT_TRUE(seen);
    EXPECT_EQ(answer, c.answer);
}

// Exclamation has to appear as Qt's Warning and Stop as its Critical; the other icons keep their
// names. The three rows with NoButton press Esc and cover each button set once: OkCancel gives
// Cancel, YesNo gives No, and Ok alone gives Ok.
INSTANTIATE_TEST_SUITE_P(
    ButtonsAndIcons, QtMessageTest,
    ::testing::Values(MessageCase{Buttons::YesNo, Icon::Exclamation, QMessageBox::Warning,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Answer::No},
                      MessageCase{Buttons::YesNo, Icon::Question, QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, Answer::Yes},
                      MessageCase{Buttons::OkCancel, Icon::None, QMessageBox::NoIcon,
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, Answer::Ok},
                      MessageCase{Buttons::OkCancel, Icon::Stop, QMessageBox::Critical,
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, Answer::Cancel},
                      MessageCase{Buttons::YesNo, Icon::None, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::NoButton, Answer::No},
                      MessageCase{Buttons::Ok, Icon::Information, QMessageBox::Information, QMessageBox::Ok,
                                  QMessageBox::NoButton, Answer::Ok}));

TEST(QtUiConflict, ShowsTheTextAndThreeChoicesAndEscGoesBackToEditing)
{
    const struct {
        const char* press;  // nullptr: Esc
        ConflictChoice choice;
    } cases[] = {{"&Keep Mine", ConflictChoice::KeepMine},
                 {"&Take Theirs", ConflictChoice::TakeTheirs},
                 {"&Back to Editing", ConflictChoice::BackToEditing},
                 {nullptr, ConflictChoice::BackToEditing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "Esc");
        QObject owner;
        whenShown<QMessageBox>(&owner, [&](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("Changed elsewhere"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Edit Vehicle"));
            QStringList captions;
            QAbstractButton* pressed = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text();
                if (c.press && button->text() == QLatin1String(c.press))
                    pressed = button;
            }
            // Sorting makes the check independent of the order in which the box lists its buttons.
            captions.sort();
            EXPECT_EQ(captions, (QStringList{"&Back to Editing", "&Keep Mine", "&Take Theirs"}));
            // pressed is null for the Esc row, and also when no caption matched. Esc then closes
            // the box all the same, so a wrong caption shows up as a failed check and not as a
            // hang.
            if (pressed)
                pressed->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        EXPECT_EQ(qtUi().editConflict(QStringLiteral("Changed elsewhere"), QStringLiteral("Edit Vehicle")), c.choice);
    }
}

TEST(QtUiClock, TodayAndTimeOfDayComeFromTheSystemClock)
{
    // The date is read before and after the call, so a run across midnight passes: if it turns
    // from Monday to Tuesday in between, either day is accepted.
    const QDate before = QDate::currentDate();
    const QDate today = qtUi().today();
    EXPECT_TRUE(today == before || today == QDate::currentDate());
    EXPECT_TRUE(qtUi().timeOfDay().isValid());
}

TEST(UiSeam, ScriptedUiTakesOverWhileItLivesAndTheQtOneComesBack)
{
    {
        ScriptedUi scripted;
        EXPECT_EQ(&ui(), &scripted);
        scripted.answers.push_back(Answer::Yes);
        EXPECT_EQ(ui().message(QStringLiteral("Sure?"), QStringLiteral("T"), Buttons::YesNo, Icon::Exclamation),
                  Answer::Yes);
        // Unscripted, where the test allows it: the harmless answer of each button set.
        scripted.tolerateUnscripted();
        EXPECT_EQ(ui().message(QStringLiteral("a"), QString(), Buttons::YesNo, Icon::None), Answer::No);
        EXPECT_EQ(ui().message(QStringLiteral("b"), QString(), Buttons::OkCancel, Icon::None), Answer::Cancel);
        EXPECT_EQ(ui().message(QStringLiteral("c"), QString(), Buttons::Ok, Icon::None), Answer::Ok);
        // Tolerated messages are recorded like the scripted one: 1 and 3 make 4. ASSERT_EQ ends
        // the test here on a shorter list, before the entries below are read.
        ASSERT_EQ(scripted.messages.size(), 4);
        EXPECT_EQ(scripted.messages[0].text, QStringLiteral("Sure?"));
        EXPECT_EQ(scripted.messages[0].title, QStringLiteral("T"));
        EXPECT_EQ(scripted.lastMessage().text, QStringLiteral("c"));
        // The date comes from todayValue and not from the clock, so a test can rely on a fixed
        // day.
        EXPECT_EQ(ui().today(), scripted.todayValue);
    }
    EXPECT_EQ(&ui(), &qtUi());
}

}  // namespace
}  // namespace velmora::test
