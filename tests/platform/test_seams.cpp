// The desktop seams: the scripted doubles other suites rely on, the command guard,
// the Qt message box, the file-dialog helpers and the process launcher.

#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FirstPaintExit.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/WindowPlacement.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QProxyStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>
#include <stdexcept>
#include <vector>

namespace qm {
namespace {

// Every table row carries a name: it names the test case and prints the row.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
// GoogleTest finds this through the row's type. The constraint keeps it away from types without a
// name member, which go on being printed in their own way.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Passed as the last argument when a table is instantiated. GoogleTest needs names that are unique
// within the table and made of letters and digits, so a new row must not use spaces or repeat a
// name.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---- ScriptedPrompter ----

TEST(ScriptedPrompter, AnswersExpectationsInOrderAndRecordsEveryBox)
{
    ScriptedPrompter prompter;
    // The second expectation has an empty title, which accepts the box titled "Delete"; it is
    // matched by the word "really" inside the text.
    prompter.expect("Save Results", MsgAnswer::No).expect(PromptExpectation{QString(), "really", MsgAnswer::Cancel});

    EXPECT_EQ(prompter.ask("Save Results", "Save first?", MsgIcon::Question, MsgButtons::YesNo, 2), MsgAnswer::No);
    EXPECT_EQ(prompter.ask("Delete", "Are you really sure?", MsgIcon::Exclamation, MsgButtons::OKCancel),
              MsgAnswer::Cancel);
    prompter.verifyDone();

    ASSERT_EQ(prompter.asked().size(), 2u);
    const Message& first = prompter.asked()[0];
    EXPECT_EQ(first.title, "Save Results");
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.defaultButton, 2);
    EXPECT_EQ(prompter.last().title, "Delete");
}

TEST(ScriptedPrompter, UnexpectedBoxFailsTheTestAndIsDismissed)
{
    ScriptedPrompter prompter;
    // The variable starts as Yes so that the Cancel checked below can come from nowhere but the
    // ask. The same trick is used in later tests.
    MsgAnswer answer = MsgAnswer::Yes;
    // The macro catches the failure that the prompter reports and passes when its message contains
    // this text. It must be exactly one non-fatal failure, so a prompter reporting twice would
    // fail here.
    EXPECT_NONFATAL_FAILURE(
        answer = prompter.ask("Surprise", "Nobody asked for this", MsgIcon::Question, MsgButtons::YesNoCancel),
        "Unexpected message box: title \"Surprise\", text \"Nobody asked for this\"");
    EXPECT_EQ(answer, MsgAnswer::Cancel);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

TEST(ScriptedPrompter, MismatchedBoxFailsTheTest)
{
    ScriptedPrompter prompter;
    prompter.expect("File Read Error", "could not", MsgAnswer::OK);
    // The title matches but "could not" is not in the text, so matching takes both into account.
    EXPECT_NONFATAL_FAILURE(prompter.ask("File Read Error", "The file is damaged"), "does not match the expected one");
    // Here the box itself matches, but Yes is not among the OK and Cancel buttons it offers. Both
    // expectations must be used up despite the failures, or the prompter would report them as
    // never asked when it is destroyed.
    prompter.expect("Question", MsgAnswer::Yes);
    EXPECT_NONFATAL_FAILURE(prompter.ask("Question", "Go on?", MsgIcon::Question, MsgButtons::OKCancel),
                            "Scripted answer Yes is not a button");
}

TEST(ScriptedPrompter, ExpectationNeverAskedFailsTheTest)
{
    // The inner braces end the prompter's life within the macro, so the failure reported by its
    // destructor is caught. Declared outside, it would fail this test instead.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.expect("Never Shown", MsgAnswer::OK);
        },
        "Expected message box never asked: title \"Never Shown\"");
}

struct DismissCase {
    const char* name;
    MsgButtons buttons;
    MsgAnswer dismissed;
};

class DismissAnswers : public testing::TestWithParam<DismissCase> {};

TEST_P(DismissAnswers, UnscriptedBoxGivesWhatEscapeWould)
{
    ScriptedPrompter prompter;
    // Retry is not the expected answer of a row in the table, so a value left unassigned can't
    // pass.
    MsgAnswer answer = MsgAnswer::Retry;
    EXPECT_NONFATAL_FAILURE(answer = prompter.ask("T", "x", MsgIcon::None, GetParam().buttons), "Unexpected");
    EXPECT_EQ(answer, GetParam().dismissed);
    // The double has to answer as DismissAnswer does, or suites built on it would see other
    // behaviour than the program's rule gives.
    EXPECT_EQ(DismissAnswer(GetParam().buttons), GetParam().dismissed);
}

// A set with a Cancel button is dismissed as Cancel. Without one the answer is the most cautious
// button there: No for the Yes/No sets, Abort for AbortRetryIgnore, and OK when it is alone.
INSTANTIATE_TEST_SUITE_P(ButtonSets, DismissAnswers,
                         testing::Values(DismissCase{"OK", MsgButtons::OK, MsgAnswer::OK},
                                         DismissCase{"OKCancel", MsgButtons::OKCancel, MsgAnswer::Cancel},
                                         DismissCase{"YesNo", MsgButtons::YesNo, MsgAnswer::No},
                                         DismissCase{"YesNoCancel", MsgButtons::YesNoCancel, MsgAnswer::Cancel},
                                         DismissCase{"RetryCancel", MsgButtons::RetryCancel, MsgAnswer::Cancel},
                                         DismissCase{"AbortRetryIgnore", MsgButtons::AbortRetryIgnore,
                                                     MsgAnswer::Abort},
                                         DismissCase{"YesNoDiscard", MsgButtons::YesNoDiscard, MsgAnswer::No}),
                         CaseName<DismissCase>);

TEST(ScriptedChoosers, AnswerInOrderRecordRequestsAndFailWhenUnscripted)
{
    TestContext t;
    // The empty second answer stands for a dialog the user cancelled. The answers are scripted on
    // t.files and asked for through the application's services, which shows that the context has
    // connected the two.
    t.files.answer("/results/club.pairs").answer("");
    FileRequest request;
    request.title = "Open Results";
    EXPECT_EQ(t.app->services().fileChooser->choose(request), "/results/club.pairs");
    EXPECT_EQ(t.app->services().fileChooser->choose(request), "");
    EXPECT_NONFATAL_FAILURE(t.app->services().fileChooser->choose(request), "Unexpected file dialog");
    // The unscripted request is recorded too, hence three requests for two answers.
    EXPECT_EQ(t.files.requests().size(), 3u);

    EXPECT_NONFATAL_FAILURE(t.folders.chooseFolder("Pick", "/start"), "Unexpected folder dialog");
    ASSERT_EQ(t.folders.requests().size(), 1u);
    EXPECT_EQ(t.folders.requests()[0].startFolder, "/start");
}

TEST(ScriptedDialogs, HandlerByNameSetsFieldsAndUnknownDialogFails)
{
    ScriptedDialogRunner runner;
    QDialog dialog;
    dialog.setObjectName("frmPickSession");
    // The handler is looked up by the dialog's object name and plays the user: it sets what the
    // dialog would have set, and its return value becomes the result of run.
    runner.on("frmPickSession", [](QDialog& d) {
        d.setProperty("Cancelled", false);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(runner.run(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.property("Cancelled").toBool());

    QDialog stranger;
    stranger.setObjectName("frmStranger");
    // Starting from Accepted proves that the runner itself turns an unknown dialog into Rejected,
    // so calling code goes on as if it had been cancelled.
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = runner.run(stranger), "Unexpected dialog: QDialog \"frmStranger\"");
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(runner.runs().size(), 2u);
    EXPECT_EQ(runner.runs()[0].objectName, "frmPickSession");
}

// ---- The command guard ----

struct GuardCase {
    const char* name;
    // A plain function pointer, so a row's lambda can't capture anything.
    void (*body)();
    QString shown;
};

class GuardFailures : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardFailures, OneExclamationBoxTitledWithTheCommand)
{
    ScriptedPrompter prompter;
    prompter.expect("Open Results", MsgAnswer::OK);
    // RunGuarded swallows the exception, shows the box and reports the failure by returning false;
    // callers that have to stop after a failed command must look at that result.
    EXPECT_FALSE(RunGuarded(prompter, "Open Results", GetParam().body));
    ASSERT_EQ(prompter.asked().size(), 1u);
    const Message& m = prompter.asked()[0];
    EXPECT_EQ(m.text, GetParam().shown);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.buttons, MsgButtons::OK);
}

// For the program's own errors the box shows the description without the source: "cMovement" and
// "cBoard" must not appear. The thrown 42 is not a std::exception and carries no text, so it gets
// the general wording.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, GuardFailures,
    testing::Values(GuardCase{"UserError", [] { throw Error::User("cMovement", "The movement file is damaged."); },
                              "The movement file is damaged."},
                    GuardCase{"RuntimeError", [] { throw Error::Runtime(err::Overflow, "cBoard"); }, "Overflow"},
                    GuardCase{"StdException", [] { throw std::runtime_error("disk on fire"); }, "disk on fire"},
                    GuardCase{"Unknown", [] { throw 42; }, "Unexpected error"}),
    CaseName<GuardCase>);

TEST(Guard, SuccessShowsNothing)
{
    ScriptedPrompter prompter;
    int ran = 0;
    EXPECT_TRUE(RunGuarded(prompter, "Save", [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(Guard, ThrowingSlotLeavesTheProgramRunning)
{
    ScriptedPrompter prompter;
    prompter.expect("Exit", "slot failed", MsgAnswer::OK);
    QAction action;
    int after = 0;
    QObject::connect(&action, &QAction::triggered, [&] {
        RunGuarded(prompter, "Exit", [] { throw Error::User("frmMain", "The slot failed."); });
        // Reached just when nothing escaped RunGuarded. An exception must not leave a slot, since
        // Qt's event loop does not support one passing through it.
        ++after;
    });
    // Delivered through the event loop, as a menu click would be.
    QTimer::singleShot(0, &action, &QAction::trigger);
    // This runs the event loop until the count reaches 1 or five seconds have passed, which is
    // what lets the zero timer fire.
    QTRY_COMPARE_WITH_TIMEOUT(after, 1, 5000);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

// ---- QtPrompter on a real message box ----

struct BoxCase {
    const char* name;
    // The values in order are title, text, icon, buttons and default button counted from 1. A
    // sixth value of true makes Escape answer Cancel on a question that has no Cancel button.
    Message message;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
    std::optional<QMessageBox::StandardButton> click;  // nothing: press Escape
    MsgAnswer answer;
};

class QtMessageBoxes : public testing::TestWithParam<BoxCase> {};

// Asking blocks until the box is closed, so a timer running inside the box's own event loop has to
// inspect it and answer. What it saw is copied to locals and checked after the call returns.
TEST_P(QtMessageBoxes, ShowButtonsIconDefaultAndAnswer)
{
    const BoxCase& c = GetParam();
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    bool seen = false;
    // It starts as true, so the check below passes only if the driver really measured the box.
    bool titleCut = true;

    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The first ticks may come before the box is up. Once it has been answered, the seen flag
        // keeps a later tick from pressing a second button.
        if (!box || seen)
            return;
        seen = true;
        shown = box->standardButtons();
        // A box may have no default button, and that null pointer is turned into NoButton before
        // the lookup.
        defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        // The box is at least as wide as its whole title.
        titleCut = box->width() < TitleBarWidth(*box);
        // Everything is read before this point, because the answer closes the box.
        if (c.click)
            box->button(*c.click)->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    driver.start();
    QtPrompter prompter;
    const MsgAnswer answer = prompter.ask(c.message);
    driver.stop();

    // If the driver never met a box, the locals hold just their starting values and comparing them
    // would mislead.
    ASSERT_TRUE(seen);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(defaultButton, c.defaultButton);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(title, c.message.title);
    EXPECT_EQ(text, c.message.text);
    EXPECT_EQ(format, Qt::PlainText);  // a name holding "<" is shown as typed
    EXPECT_FALSE(titleCut);
    EXPECT_EQ(answer, c.answer);
}

using QMB = QMessageBox;
// Default buttons count from 1: 2 on a Yes/No box is No, and 3 on Abort/Retry/Ignore is Ignore.
// The 5 on an OK/Cancel box is out of range and falls back to the first button, OK. The two
// "WhoseNoGoesOn" rows are a pair: with the same message Escape gives Cancel while the No button
// still gives No, so the caller can tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxes,
    testing::Values(BoxCase{"WarningOK",
                            {"Refused", "No <b>way</b>.\n\nSecond paragraph.", MsgIcon::Exclamation, MsgButtons::OK, 1},
                            QMB::Ok,
                            QMB::Ok,
                            QMB::Warning,
                            QMB::Ok,
                            MsgAnswer::OK},
                    BoxCase{"QuestionNoDefault",
                            {"Close", "Sure?", MsgIcon::Question, MsgButtons::YesNo, 2},
                            QMB::Yes | QMB::No,
                            QMB::No,
                            QMB::Question,
                            QMB::Yes,
                            MsgAnswer::Yes},
                    BoxCase{"EscapeOnYesNoCancel",
                            {"Save", "Save?", MsgIcon::None, MsgButtons::YesNoCancel, 1},
                            QMB::Yes | QMB::No | QMB::Cancel,
                            QMB::Yes,
                            QMB::NoIcon,
                            std::nullopt,
                            MsgAnswer::Cancel},
                    BoxCase{"EscapeOnYesNo",
                            {"Mismatch", "Treat as same?", MsgIcon::Question, MsgButtons::YesNo, 1},
                            QMB::Yes | QMB::No,
                            QMB::Yes,
                            QMB::Question,
                            std::nullopt,
                            MsgAnswer::No},
                    BoxCase{"EscapeOnYesNoWhoseNoGoesOn",
                            {"Keep?", "Keep the names?", MsgIcon::Question, MsgButtons::YesNo, 1, true},
                            QMB::Yes | QMB::No,
                            QMB::Yes,
                            QMB::Question,
                            std::nullopt,
                            MsgAnswer::Cancel},
                    BoxCase{"NoOnYesNoWhoseNoGoesOn",
                            {"Keep?", "Keep the names?", MsgIcon::Question, MsgButtons::YesNo, 1, true},
                            QMB::Yes | QMB::No,
                            QMB::Yes,
                            QMB::Question,
                            QMB::No,
                            MsgAnswer::No},
                    BoxCase{"CriticalRetry",
                            {"Disk", "Failed.", MsgIcon::Critical, MsgButtons::RetryCancel, 1},
                            QMB::Retry | QMB::Cancel,
                            QMB::Retry,
                            QMB::Critical,
                            QMB::Retry,
                            MsgAnswer::Retry},
                    BoxCase{"InfoAbortRetryIgnoreThird",
                            {"Copy", "Copied.", MsgIcon::Information, MsgButtons::AbortRetryIgnore, 3},
                            QMB::Abort | QMB::Retry | QMB::Ignore,
                            QMB::Ignore,
                            QMB::Information,
                            QMB::Ignore,
                            MsgAnswer::Ignore},
                    BoxCase{"DefaultOutOfRangeIsFirst",
                            {"Quit", "Go?", MsgIcon::Question, MsgButtons::OKCancel, 5},
                            QMB::Ok | QMB::Cancel,
                            QMB::Ok,
                            QMB::Question,
                            QMB::Cancel,
                            MsgAnswer::Cancel},
                    BoxCase{"DiscardOnYesNoDiscard",
                            {"Recover", "Recover them?", MsgIcon::Question, MsgButtons::YesNoDiscard, 1},
                            QMB::Yes | QMB::No | QMB::Discard,
                            QMB::Yes,
                            QMB::Question,
                            QMB::Discard,
                            MsgAnswer::Discard},
                    BoxCase{"EscapeOnYesNoDiscard",
                            {"Recover", "Recover them?", MsgIcon::Question, MsgButtons::YesNoDiscard, 1},
                            QMB::Yes | QMB::No | QMB::Discard,
                            QMB::Yes,
                            QMB::Question,
                            std::nullopt,
                            MsgAnswer::No},
                    BoxCase{"ShortQuestionUnderALongerTitle",
                            {"Delete Board and every result on it", "Delete board 3?", MsgIcon::Question,
                             MsgButtons::YesNo, 2},
                            QMB::Yes | QMB::No,
                            QMB::No,
                            QMB::Question,
                            std::nullopt,
                            MsgAnswer::No}),
    CaseName<BoxCase>);

// ---- File dialog helpers ----

struct FilterCase {
    const char* name;
    QString filter;
    QString qt;
};

class FilterLists : public testing::TestWithParam<FilterCase> {};

// Two notations are accepted, and the result is Qt's own form, with entries parted by two
// semicolons and patterns by spaces.
TEST_P(FilterLists, ConvertToQtForm)
{
    EXPECT_EQ(QtFilterList(GetParam().filter), GetParam().qt);
}

// In the first row both sides of the bar have patterns in brackets, so the bar parts two entries.
// In "WindowsPairs" the bar alternates between a label and its pattern: the label's own brackets
// are not repeated, and *.* becomes *. "SeveralPatterns" has a label without brackets, so its
// patterns are added as (*.prs *.pairs).
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterLists,
    testing::Values(FilterCase{"QtEntries", "Results files (*.prs *.pairs)|All files (*)",
                               "Results files (*.prs *.pairs);;All files (*)"},
                    FilterCase{"WindowsPairs", "Movement Files (*.movement)|*.movement|All Files (*.*)|*.*",
                               "Movement Files (*.movement);;All Files (*)"},
                    FilterCase{"SeveralPatterns", "Results|*.prs;*.pairs", "Results (*.prs *.pairs)"},
                    FilterCase{"SingleEntry", "Single entry (*.txt)", "Single entry (*.txt)"},
                    FilterCase{"Empty", "", ""}),
    CaseName<FilterCase>);

struct ExtensionCase {
    const char* name;
    QString path;
    QString extension;
    QString result;
};

class DefaultExtensions : public testing::TestWithParam<ExtensionCase> {};

TEST_P(DefaultExtensions, AddedOnlyWhenTheNameHasNone)
{
    EXPECT_EQ(WithDefaultExtension(GetParam().path, GetParam().extension), GetParam().result);
}

// Just the last part of the path decides: the dot in "td.v2" is no extension, so "club" still gets
// one. An existing .prs is kept although the default is pairs. An empty path has to stay empty,
// since it means a cancelled dialog and ".pairs" would be taken for a file name.
INSTANTIATE_TEST_SUITE_P(
    Extensions, DefaultExtensions,
    testing::Values(ExtensionCase{"Added", "/home/td/club", "pairs", "/home/td/club.pairs"},
                    ExtensionCase{"GivenWithDot", "/home/td/club", ".movement", "/home/td/club.movement"},
                    ExtensionCase{"NameHasOne", "/home/td/club.prs", "pairs", "/home/td/club.prs"},
                    ExtensionCase{"DotOnlyInFolder", "/home/td.v2/club", "pairs", "/home/td.v2/club.pairs"},
                    ExtensionCase{"NoDefault", "/home/td/club", "", "/home/td/club"},
                    ExtensionCase{"Cancelled", "", "pairs", ""}),
    CaseName<ExtensionCase>);

// ---- Process launcher ----

// ---- QtFileChooser ----

// The close box answers as Esc does: Cancel on a question whose No goes on, No on
// another Yes/No question, with or without a Discard button.
TEST(QtMessageBoxCloseBox, AnswersAsEscapeDoes)
{
    for (const auto& [escapeCancels, buttons] :
         {std::pair{true, MsgButtons::YesNo}, std::pair{false, MsgButtons::YesNo},
          std::pair{false, MsgButtons::YesNoDiscard}}) {
        Message message{QStringLiteral("Keep?"), QStringLiteral("Keep the names?"), MsgIcon::Question, buttons};
        // The flag makes the difference between the first two rows, which have the same buttons
        // but must end in Cancel and in No.
        message.escapeCancels = escapeCancels;
        QTimer driver;
        // An interval of zero fires whenever the event loop has nothing else to do, so the box is
        // closed as soon as it is the active modal window.
        driver.setInterval(0);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->close();
        });
        driver.start();
        EXPECT_EQ(QtPrompter().ask(message), escapeCancels ? MsgAnswer::Cancel : MsgAnswer::No);
    }
}

// A question with a help topic has a Help button, and F1, that show the topic while
// the question stays open for its answer; with no help to show there is no button.
TEST(QtMessageBoxHelp, HelpShowsTheTopicAndTheQuestionStaysOpen)
{
    // Stands in for the help window and just notes the topics. It lives outside the loop, so the
    // list checked at the end covers both passes.
    struct RecordingHelp : HelpViewer {
        QStringList shown;
        void showTopic(const QString& topic) override { shown << topic; }
    } help;
    Message message{QStringLiteral("Results already exist"), QStringLiteral("Overwrite?"), MsgIcon::Question,
                    MsgButtons::YesNoCancel, 3};
    message.helpTopic = QStringLiteral("results-already-exist");
    for (const bool viewer : {true, false}) {
        SCOPED_TRACE(viewer ? "a help viewer" : "no help viewer");
        QtPrompter prompter;
        prompter.helpViewer = viewer ? &help : nullptr;
        QMessageBox::StandardButtons shown;
        std::vector<bool> openAfterHelp;
        // Counts the ticks that found the box. With a viewer, tick 0 clicks Help, tick 1 presses
        // F1 and tick 2 answers No. Without one there is no Help button and tick 0 answers No at
        // once.
        int step = 0;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The buttons are read before the first action. On later ticks the box must still be
            // visible, which shows that the help request before did not close it.
            if (step == 0)
                shown = box->standardButtons();
            else
                openAfterHelp.push_back(box->isVisible());
            QAbstractButton* helpButton = box->button(QMessageBox::Help);
            if (step == 0 && helpButton)
                helpButton->click();
            else if (step == 1 && helpButton)
                QTest::keyClick(box, Qt::Key_F1);
            else
                box->button(QMessageBox::No)->click();
            ++step;
        });
        driver.start();
        EXPECT_EQ(prompter.ask(message), MsgAnswer::No);
        driver.stop();
        const QMessageBox::StandardButtons answers = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        EXPECT_EQ(shown, viewer ? answers | QMessageBox::Help : answers);
        // Two ticks follow a help request when there is a viewer, and none when there isn't.
        EXPECT_EQ(openAfterHelp, std::vector<bool>(viewer ? 2 : 0, true));
    }
    // Both topics come from the first pass, one from the click and one from F1; the pass without a
    // viewer adds nothing.
    EXPECT_EQ(help.shown, QStringList({message.helpTopic, message.helpTopic}));
}

// A dialog raised from one window over another (its owner) gives the keys back to the
// window typed in when it closes, not to its owner.
TEST(QtDialogRunner, GivesTheKeysBackToTheWindowTypedIn)
{
    QWidget owner;
    QWidget typedIn;
    owner.show();
    typedIn.show();
    typedIn.activateWindow();
    // The window has to be active before the dialog runs, or there would be no typed-in window to
    // return to. Activation arrives later as an event, so it is waited for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typedIn));
    QDialog dialog(&owner);
    // As a window manager does, the dialog's owner is given the keys as it closes.
    QObject::connect(&dialog, &QDialog::finished, &owner, [&owner] { owner.activateWindow(); });
    // The timer is set before run blocks, and fires once the dialog's event loop is running.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    EXPECT_EQ(QtDialogRunner().run(dialog), QDialog::Accepted);
    // The change of active window also arrives through the event loop, so checking right after run
    // could be too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &typedIn; }));
}

TEST(QtFileChooser, OpensInTheProposedFolderOrTheNearestOneThereWithTheNameAlone)
{
    QTemporaryDir root;
    const QString there = root.path() + QStringLiteral("/Bridge/Results");
    ASSERT_TRUE(QDir().mkpath(there));
    // None of the folders below the root on this path exists, so the nearest one there is the root
    // itself.
    const QString missing = root.path() + QStringLiteral("/shared/Bridge/Results");
    // The file name may come with a folder in front or alone. In all three rows the name field
    // must show just the name, including its comma and spaces.
    const struct {
        const char* name;
        QString folder;
        QString fileName;
        QString shownFolder;
    } cases[] = {
        {"folder there", there, there + QStringLiteral("/Mar 5, 2012.prs"), there},
        {"folder missing", missing, missing + QStringLiteral("/Mar 5, 2012.prs"), root.path()},
        {"name alone", there, QStringLiteral("Mar 5, 2012.prs"), there},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString folder, name;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            folder = dialog->directory().absolutePath();
            // This is the object name of the name field in Qt's own file dialog. A native dialog
            // has no such child, and the name would stay empty and fail the check below.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name = edit->text();
            // Rejecting lets choose return, and a cancelled dialog gives an empty path.
            dialog->reject();
        });
        driver.start();
        FileRequest request;
        request.mode = FileRequest::Mode::Save;
        request.folder = c.folder;
        request.fileName = c.fileName;
        EXPECT_TRUE(QtFileChooser().choose(request).isEmpty());
        driver.stop();
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(folder.toStdString(), c.shownFolder.toStdString());
        EXPECT_EQ(name.toStdString(), "Mar 5, 2012.prs");
    }
}

TEST(QtProcessLauncher, PassesEachArgumentWholeWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Through a shell the semicolon would end the command and the rest would create injected.txt,
    // while $HOME and `id` in the target would be expanded. Passed whole, both are ordinary file
    // names.
    const QString source = "club results; touch injected.txt";
    const QString target = "copy of $HOME; `id`.txt";
    {
        // The inner block closes the file, so its contents are on disk before the copy starts.
        QFile f(dir.filePath(source));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("scores");
    }
    QtProcessLauncher launcher;
    qint64 pid = 0;
    // Relative names: the working folder is where they are found.
    ASSERT_TRUE(launcher.start("/bin/cp", {source, target}, dir.path(), &pid));
    EXPECT_GT(pid, 0);

    const QString copied = dir.filePath(target);
    // start returns without waiting for the program, so the copy is polled for, up to ten seconds.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(copied) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(copied));
    QFile f(copied);
    QDeadlineTimer full(10000);
    // The copy exists before it has been filled. Six is the length of "scores", so reading waits
    // until all of it has arrived.
    while (f.size() < 6 && !full.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "scores");
    EXPECT_FALSE(QFile::exists(dir.filePath("injected.txt")));
}

TEST(QtProcessLauncher, MissingProgramReportsFailure)
{
    QtProcessLauncher launcher;
    // A program that can't be started shows in the return value, not as an exception.
    EXPECT_FALSE(launcher.start("/nonexistent/quillmark-helper", {}, QDir::tempPath()));
}

TEST(QtClipboard, KeepsText)
{
    QtClipboard clipboard;
    clipboard.setText("Board 3\tNS 420");
    EXPECT_EQ(clipboard.text(), "Board 3\tNS 420");
}

// Addresses go to the mail program as arguments: nothing that could read as an
// option or break the line may pass.
TEST(MailAddresses, OnlyOneLineAddressesThatCannotReadAsAnOptionPass)
{
    // The last two rows sit on either side of the length limit: 249 letters plus the 6 of "@b.org"
    // make 255 and are refused, 248 make 254 and pass. U+2028 is Unicode's line separator, so
    // refusing line feeds alone would not be enough.
    const struct {
        QString address;
        bool passes;
    } cases[] = {
        {QStringLiteral("ann@example.org"), true},
        {QStringLiteral("Ann.Lee+club@example.org"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("ann.example.org"), false},
        {QStringLiteral("-x@y"), false},
        {QStringLiteral("ann@example.org\nbcc@evil.org"), false},
        {QStringLiteral("ann@exa\tmple.org"), false},
        {QStringLiteral("ann@exa") + QChar(0x2028) + QStringLiteral("mple.org"), false},
        {QString(249, u'a') + QStringLiteral("@b.org"), false},
        {QString(248, u'a') + QStringLiteral("@b.org"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPassableMailAddress(c.address), c.passes) << c.address.toStdString();
}

// A notice shown in a row of a window that is not showing (as start-up shows the club
// database's): the window is measured, and maps, with room for it, and neither grows
// nor paints again once it is up, by whichever road it comes to show.
TEST(WindowPlacement, RoomForWhatShowedBeforeTheWindowDid)
{
    struct Road {
        const char* name;
        std::function<void(QWidget&)> show;
        bool shownBefore;  // shown once with the notice hidden, then hidden again
        bool maximised;    // then the desktop, not the window, sets its size as it shows
    };
    const Road roads[] = {
        {"placed", [](QWidget& w) { ShowWindow(w); }, false, false},
        {"main window", [](QWidget& w) { OpenMainWindow(w); }, false, true},
        {"shown", [](QWidget& w) { w.show(); }, false, false},
        {"shown again", [](QWidget& w) { w.show(); }, true, false},
        {"maximised", [](QWidget& w) { w.showMaximized(); }, false, true},
    };
    // Far wider than the button beside it, so a window measured without the notice would fall
    // short of this width and be noticed.
    constexpr int kNoticeWidth = 600;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* column = new QWidget(&window);
        auto* notice = new QLabel(QStringLiteral("Club Membership Database Active!"), column);
        notice->setMinimumWidth(kNoticeWidth);
        // A hidden widget takes no room in a layout, so the first measurement leaves the notice
        // out.
        notice->setVisible(false);
        (new QVBoxLayout(column))->addWidget(notice);
        row->addWidget(column);
        row->addWidget(new QPushButton(QStringLiteral("Result"), &window));
        // Laid out once with the notice hidden, then the notice shown.
        if (road.shownBefore) {
            // Showing and hiding once gives the window a size of its own from the time before the
            // notice, which the second show must not simply reuse.
            window.show();
            QCoreApplication::processEvents();
            window.hide();
        } else {
            // Forces the layout to be worked out now, with the notice hidden, so that the
            // measurement is out of date when the notice appears.
            row->activate();
        }
        notice->setVisible(true);

        road.show(window);
        // Both sizes are taken straight after showing, before waiting events are handled. Whatever
        // changes after this would be seen by the user as the window jumping.
        const QSize shown = window.size();
        const QSize least = window.minimumSize();
        // Delivers layout requests still waiting, so a late correction of the size happens here
        // and is caught by the comparisons below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_GE(least.width(), kNoticeWidth);
        EXPECT_EQ(window.minimumSize(), least);
        // For a maximised window the desktop may set the size after the show call, so there only
        // the minimum size is held to.
        if (!road.maximised)
            EXPECT_EQ(window.size(), shown);
    }
}

// A menu bar too wide for its window shows its overflow button with the style's own
// icon (the application makes that icon the first time it is drawn, not with every menu
// bar), and the button opens the menus that did not fit.
TEST(WindowPlacement, MenuBarOverflowButtonShowsTheStylesIcon)
{
    QMainWindow window;
    // Twelve titles of this length can't fit into the 240 pixels set below, which forces the
    // overflow button to appear.
    for (int i = 0; i < 12; ++i)
        window.menuBar()->addMenu(QStringLiteral("Competition %1").arg(i))->addAction(QStringLiteral("Item"));
    window.resize(240, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    // The button belongs to Qt's menu bar and is reached by the object name Qt gives it.
    auto* overflow = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    ASSERT_FALSE(overflow->icon().isNull());
    // The style Qt chose, under the application's.
    const QStyle* plain = QApplication::style();
    // The application's style may be a proxy laid over another style. The expected icon is taken
    // from the one beneath, so the proxy is not compared with itself.
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(plain))
        plain = proxy->baseStyle();
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // If the expected picture were empty, two empty images could compare equal and the next check
    // would prove nothing.
    ASSERT_FALSE(expected.pixmap(16).isNull());
    // QIcon has no comparison of its own, so the icons are drawn at the same size and their pixels
    // compared.
    EXPECT_EQ(overflow->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
    EXPECT_EQ(overflow->icon().actualSize(QSize(16, 16)), expected.actualSize(QSize(16, 16)));
    // The button's menu holds the menus that did not fit.
    EXPECT_FALSE(overflow->menu() == nullptr || overflow->menu()->actions().isEmpty());
}

// The start-up benchmark's signal: asked for in the environment, the first paint of
// the window, then the event loop waiting with nothing to do, close it; otherwise
// painting leaves the window alone.
TEST(FirstPaintExit, ClosesTheWindowOnceReadyAfterItsFirstPaintOnlyWhenAsked)
{
    // Ends the loop when the window hides.
    struct HideWatch : QObject {
        QEventLoop loop;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                loop.quit();
            // Returning false lets the event go on to the window; the filter just watches.
            return false;
        }
    };
    // The pass without the variable comes first and shows that painting alone closes nothing.
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        if (asked)
            qputenv(FirstPaintExit::kVariable, "1");
        QMainWindow window;
        auto* edit = new QLineEdit(QStringLiteral("Board 1"), &window);
        window.setCentralWidget(edit);
        FirstPaintExit firstPaint(window);
        // The variable is removed before the window is shown, so it must have been read when
        // firstPaint was constructed. Removing it here also keeps it from later code in the
        // process.
        qunsetenv(FirstPaintExit::kVariable);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // repaint draws at once instead of queueing, so a paint has certainly happened before the
        // check.
        edit->repaint();
        if (asked) {
            // Ready is an idle loop: the program's own loop, not a wait that polls it.
            HideWatch watch;
            window.installEventFilter(&watch);
            // An upper limit of one minute: if the window never closes, the loop ends anyway and
            // the check below fails instead of the test hanging.
            QTimer::singleShot(60000, &watch.loop, &QEventLoop::quit);
            // The window may have closed during the wait for its exposure, before the filter was
            // in place. Its hide event would then be missed and the loop would run for the whole
            // minute.
            if (window.isVisible())
                watch.loop.exec();
            EXPECT_FALSE(window.isVisible());
        } else {
            // Gives a close that was wrongly queued the chance to happen before the window is
            // checked.
            QCoreApplication::processEvents();
            EXPECT_TRUE(window.isVisible());
        }
    }
}

}  // namespace
}  // namespace qm
