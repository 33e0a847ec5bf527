// The merge, overwrite and version windows.
#include "program/foundation/windows/BoardAlreadyExistsWindow.h"
#include "program/foundation/windows/OverwriteQuestion.h"
#include "program/foundation/windows/AboutWindow.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace qm {
namespace {

// The names are looked up as strings at run time, so they must match the dialog's key and the
// button's object name. An answer has meaning only within its own dialog: 1 is Overwrite in one
// and Yes in the other.
struct ButtonCase {
    const char* dialog;
    const char* button;
    qint32 answer;
};

class AnswerButtons : public ::testing::TestWithParam<ButtonCase> {};

// Each button stores its answer in the dialog's Answer and closes it.
TEST_P(AnswerButtons, StoreTheirAnswer)
{
    const ButtonCase& c = GetParam();
    BoardAlreadyExists merge;
    frmYesNoYesall overwrite;
    const bool isMerge = QLatin1String(c.dialog) == QLatin1String("BoardAlreadyExists");
    // Both windows are built but only one is run. The cast gives the two branches a common type,
    // so the reference binds to the window itself.
    QDialog& dialog = isMerge ? static_cast<QDialog&>(merge) : overwrite;
    // No button answers -1, so one that stores nothing fails the test, even cmdMerge, whose answer
    // is 0.
    merge.Answer = overwrite.Answer = -1;
    ScriptedDialogRunner runner;
    runner.on(QString::fromLatin1(c.dialog), [&](QDialog& d) {
        d.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        return d.result();
    });
    EXPECT_EQ(runner.run(dialog), QDialog::Accepted);
    EXPECT_EQ(isMerge ? merge.Answer : overwrite.Answer, c.answer);
}

// The button name alone serves as the test name because no two rows share one; a repeated name
// would be rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(Buttons, AnswerButtons,
                         ::testing::Values(ButtonCase{"BoardAlreadyExists", "cmdMerge", 0},
                                           ButtonCase{"BoardAlreadyExists", "cmdOverwrite", 1},
                                           ButtonCase{"BoardAlreadyExists", "cmdIgnore", 2},
                                           ButtonCase{"frmYesNoYesall", "YesButton", 1},
                                           ButtonCase{"frmYesNoYesall", "NoButton", 2},
                                           ButtonCase{"frmYesNoYesall", "YesAll", 3}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(BoardAlreadyExistsWindow, ClosingOtherwiseKeepsTheAnswer)
{
    BoardAlreadyExists dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Board Already Exists"));
    EXPECT_EQ(dialog.SameEveryTime->text(), QStringLiteral("If this happens again, use the same response every time."));
    dialog.Answer = 1;
    // This window leaves Answer alone when rejected, whereas frmYesNoYesall turns it into No.
    dialog.reject();
    EXPECT_EQ(dialog.Answer, 1);
}

// A batch of three existing output files: Yes All on the first covers the others.
TEST(OverwriteQuestion, YesAllStaysForTheBatch)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
        paths << dir.filePath(QString::fromLatin1(name));
        QFile f(paths.back());
        // Opening for writing creates the empty file, so each path already exists when the
        // overwrite question comes up.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScriptedDialogRunner runner;
    QStringList shown;
    runner.on(QStringLiteral("frmYesNoYesall"), [&](QDialog& d) {
        shown << d.findChild<QLabel*>(QStringLiteral("OfName"))->text();
        d.findChild<QPushButton*>(QStringLiteral("YesAll"))->click();
        return d.result();
    });
    ScriptedPrompter prompter;
    OverwriteQuestion question(runner);
    // The answer lives in the question object for the whole batch, so it is set to None before the
    // first file.
    question.answer = OverwriteBatchQuestion::None;
    for (const QString& path : paths)
        EXPECT_TRUE(ConfirmOverwrite(path, true, prompter, &question));
    EXPECT_EQ(question.answer, OverwriteBatchQuestion::YesAll);
    // Only a.htm reached the window; b.htm and c.htm were confirmed from the stored YesAll.
    EXPECT_EQ(shown, QStringList{paths.front()});
    EXPECT_EQ(question.window().windowTitle(), QStringLiteral("File Already Exists"));
}

// Closing the window with Esc or its title bar is no consent: the answer is No,
// even after a Yes for an earlier file of the batch.
TEST(OverwriteQuestion, ClosedWithoutAButtonAnswersNo)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"a.htm", "b.htm"}) {
        paths << dir.filePath(QString::fromLatin1(name));
        QFile f(paths.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScriptedDialogRunner runner;
    int shown = 0;
    runner.on(QStringLiteral("frmYesNoYesall"), [&](QDialog& d) {
        // The first window gets Yes, the second is closed. A plain Yes covers one file, so b.htm
        // has to be asked about again.
        if (shown++ == 0) {
            d.findChild<QPushButton*>(QStringLiteral("YesButton"))->click();
            return d.result();
        }
        d.reject();
        return int(QDialog::Rejected);
    });
    ScriptedPrompter prompter;
    OverwriteQuestion question(runner);
    question.answer = OverwriteBatchQuestion::None;
    EXPECT_TRUE(ConfirmOverwrite(paths[0], true, prompter, &question));
    EXPECT_FALSE(ConfirmOverwrite(paths[1], true, prompter, &question));
    EXPECT_EQ(question.answer, OverwriteBatchQuestion::No);
    EXPECT_EQ(question.window().Answer, OverwriteBatchQuestion::No);

    // A runner that only reports the window closed, without the window's own reject.
    ScriptedDialogRunner closing;
    // The dialog is left untouched, so its own reject never runs and the No has to come from the
    // Rejected result.
    closing.on(QStringLiteral("frmYesNoYesall"), [](QDialog&) { return int(QDialog::Rejected); });
    OverwriteQuestion closed(closing);
    // Starting from Yes makes a stale answer visible if the closed window fails to replace it.
    closed.answer = OverwriteBatchQuestion::Yes;
    closed.ask(paths[0]);
    EXPECT_EQ(closed.answer, OverwriteBatchQuestion::No);

    frmYesNoYesall window;
    // Even the widest consent is withdrawn by closing the window, with no runner involved.
    window.Answer = OverwriteBatchQuestion::YesAll;
    window.reject();
    EXPECT_EQ(window.Answer, OverwriteBatchQuestion::No);
}

TEST(AboutWindow, ShowsTheVersion)
{
    About about(4, 0, 17);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quillmark"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("Version"))->text(), QStringLiteral("Version: 4.0.17"));
    // The text can be had without building a window, and the parts are joined as plain numbers
    // with no padding.
    EXPECT_EQ(About::VersionText(3, 12, 5), QStringLiteral("Version: 3.12.5"));
}

}  // namespace
}  // namespace qm
