// Export > "Summary to &Email" from the main window: no results open nothing; a list
// file chosen in "Results email" and Send store the choice and hand the report to
// the mail program with every address as a blind copy.
#include "tests/exports/P2PFixture.h"
#include "tests/mainwindow/MainFixture.h"

#include "platform/Files.h"
#include "platform/ui/DialogRunner.h"
#include "program/foundation/Registry.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {
namespace {

// Drives the real main window, started up in the constructor. The fakes are declared ahead of the
// window, so they are built before it and outlive it.
class EmailExportTest : public P2PTest {
protected:
    EmailExportTest() { EXPECT_TRUE(window.StartUp({})); }
    // The ASSERT leaves only this helper when the menu item is disabled; the calling test carries
    // on and fails at its own checks.
    void Export()
    {
        ASSERT_TRUE(window.action(QStringLiteral("mnuExportEmail"))->isEnabled());
        window.action(QStringLiteral("mnuExportEmail"))->trigger();
    }
    QString Setting(const char* name)
    {
        return program.registry.GetRegString(Hive::CurrentUser, kProgramKey, QLatin1String(name), "<none>");
    }

    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(EmailExportTest, WithoutResultsNoWindowOpens)
{
    // The expected message has to be set before Export(), since the window asks it while the
    // action is being triggered.
    t.prompter.expect(QStringLiteral("Report Error"), QStringLiteral("No results to export"), MsgAnswer::OK);
    Export();
    EXPECT_TRUE(t.dialogs.runs().empty());
    EXPECT_TRUE(t.mailer.mails().empty());
}

TEST_F(EmailExportTest, AListChosenInTheWindowReceivesTheReport)
{
    Howell();
    const QString list = Path("circulation.txt");
    // Of the three lines the middle one, starting with an apostrophe, is not an address, so the
    // report goes to two people.
    WriteFileAtomically(list, "ann@club.example\r\n' the secretary\r\nbob@club.example\r\n");
    t.files.answer(list);
    bool notFoundFirst = false;
    // The handler plays the user while the dialog runs inside Export(). Its captures by reference
    // hold because the locals outlive that call.
    t.dialogs.on(QStringLiteral("frmEmailAddresses"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Results email");
        // isVisibleTo asks whether the label would show if the dialog did, so the answer does not
        // depend on the dialog being on screen.
        notFoundFirst = d.findChild<QLabel*>(QStringLiteral("lbNotFound"))->isVisibleTo(&d);
        // Send stays disabled until Browse has supplied a list.
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("Send"))->isEnabled());
        d.findChild<QPushButton*>(QStringLiteral("Browse"))->click();
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("tbAddressList"))->text(), list);
        d.findChild<QLineEdit*>(QStringLiteral("tbSubject"))->setText(QStringLiteral("Monday pairs"));
        d.findChild<QPushButton*>(QStringLiteral("Send"))->click();
        return d.result();
    });
    Export();
    t.prompter.verifyDone();
    EXPECT_TRUE(notFoundFirst) << "no list in the default folder";
    // ASSERT rather than EXPECT, because the next line indexes the first request.
    ASSERT_EQ(t.files.requests().size(), 1u);
    EXPECT_EQ(t.files.requests()[0].title, "Select email circulation list");
    EXPECT_EQ(Setting("Email Address Source"), "F");
    EXPECT_EQ(Setting("Email Address File"), list);
    EXPECT_EQ(Setting("Email Type"), "M");
    ASSERT_EQ(t.mailer.mails().size(), 1u);
    const RecordingMailer::Mail& mail = t.mailer.mails()[0];
    EXPECT_EQ(mail.bcc, (QStringList{"ann@club.example", "bob@club.example"}));
    EXPECT_TRUE(mail.to.isEmpty());
    EXPECT_EQ(mail.subject, "Monday pairs");
    // With no initial text the body opens with two line breaks; the size check then shows that a
    // report follows them.
    EXPECT_TRUE(mail.body.startsWith("\r\n\r\n")) << "no initial text";
    EXPECT_GT(mail.body.size(), 20);
}

}  // namespace
}  // namespace qm
