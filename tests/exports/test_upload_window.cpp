// The "Results Exported to HTML" window posting a report's files to a test FTP
// server on the offscreen platform: the buttons, the status line, OK closing, and the
// close box refused while sending.

#include "program/exports/windows/UploadWindow.h"
#include "program/mainwindow/BusyPointer.h"
#include "tests/exports/UploadFixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace qm {

namespace {

class UploadWindowTest : public ::testing::Test, public UploadFixture {
protected:
    UploadWindowTest()
    {
        EXPECT_TRUE(QDir(server.root()).mkdir(QStringLiteral("www")));
        StoreLan(QStringLiteral("writer"), QString::fromLatin1(kWriterPassword));
        window.controller().setServerPort(server.port());
        window.Initialise(QStringLiteral("Result summary saved as HTML"), ReportFiles());
        window.show();
    }
    ~UploadWindowTest() override { t.prompter.verifyDone(); }

    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    QString Label(const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); }

    FtpTestServer server{QStringLiteral("standard")};
    frmUpload window{registry, credentials, t.ui, CompType{}};
};

}  // namespace

// Enter presses Post On Web while the files can be posted, and "No.  Don't post" when
// they cannot (no file chosen): it never does nothing.
TEST_F(UploadWindowTest, EnterPressesTheButtonThatCanAct)
{
    EXPECT_TRUE(Button("Upload")->isDefault());
    window.findChild<QListWidget*>(QStringLiteral("FileList"))->clearSelection();
    ASSERT_FALSE(Button("Upload")->isEnabled());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(UploadWindowTest, PostOnWebSendsTheFilesAndOkThenSavesAndCloses)
{
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    EXPECT_EQ(window.windowTitle(), "Results Exported to HTML");
    EXPECT_EQ(Label("InfoMessage"), "Result summary saved as HTML");
    EXPECT_EQ(Button("Upload")->text(), "Post On Web");
    EXPECT_FALSE(Button("CancelUpload")->isVisible());
    QTest::mouseClick(Button("Upload"), Qt::LeftButton);
    for (const char* name : {"Club.htm", "Club_boards.htm", "Club.prs"})
        EXPECT_EQ(Arrived(server, QLatin1String(name)), Content(name)) << name;
    EXPECT_EQ(Label("Status"), "3 files posted to the web.");
    EXPECT_EQ(Button("Upload")->text(), "OK");
    EXPECT_FALSE(Button("Cancel")->isEnabled());
    EXPECT_EQ(Button("Cancel")->toolTip(), "The files have been posted: close with OK.");
    EXPECT_EQ(Button("Cancel")->text(), "No.  Don't post");
    EXPECT_TRUE(window.isVisible());

    registry.SetRegString(Hive::CurrentUser, lanKey, QStringLiteral("FTP Remote Folder"), QString());
    QTest::mouseClick(Button("Upload"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, lanKey, "FTP Remote Folder", ""), "www") << "saved";
}

TEST_F(UploadWindowTest, TheCloseBoxIsRefusedWhileSendingAndCancelStopsTheUpload)
{
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    bool closed = true;
    bool stopShown = false;
    bool busy = false;
    QString cancelWhy;
    // Runs while the window lets messages through during the log-on.
    QTimer::singleShot(0, &window, [&] {
        busy = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        cancelWhy = Button("Cancel")->toolTip();
        closed = window.close();
        stopShown = Button("CancelUpload")->isVisible();
        QTest::mouseClick(Button("CancelUpload"), Qt::LeftButton);
    });
    QTest::mouseClick(Button("Upload"), Qt::LeftButton);
    EXPECT_TRUE(busy) << "the busy pointer shows while sending";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and goes when the post has ended";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(cancelWhy, "Not while the files are being posted.");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Label("Status"), "User aborted upload");
    EXPECT_EQ(Button("Upload")->text(), "Post On Web");
    EXPECT_TRUE(Button("Cancel")->isEnabled());
    EXPECT_TRUE(Button("Cancel")->toolTip().isEmpty());
    EXPECT_FALSE(Button("CancelUpload")->isVisible());
    EXPECT_EQ(Arrived(server, "Club.htm"), "<missing>");

    // Idle, the close box closes and saves.
    SetTypeSettingString(registry, CompType{}, QStringLiteral("Last Used Connection"), QString());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(GetTypeSettingString(registry, CompType{}, "Last Used Connection", {}, {}, {}, {}, {}), "LAN");
}

// The program links the main window's busy-pointer seam beside the upload window's own
// busy pointer, as this test program does with the seam made below. Were they one class
// to the linker, one of them would run the other's constructor: either the seam would
// set the wait cursor, or the upload window would show none while it sends.
class RecordingBusyPointer : public BusyPointer {
public:
    void ShowBusyPointer(bool busy) override { shown.push_back(busy); }
    std::vector<bool> shown;
};

TEST_F(UploadWindowTest, ItsBusyPointerIsItsOwnBesideTheMainWindowsSeam)
{
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    RecordingBusyPointer seam;
    {
        const BusyPointerHold hold(seam);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the seam leaves the cursor to its owner";
    }
    EXPECT_EQ(seam.shown, (std::vector<bool>{true, false}));

    bool busy = false;
    QTimer::singleShot(0, &window, [&] {
        busy = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::mouseClick(Button("CancelUpload"), Qt::LeftButton);
    });
    QTest::mouseClick(Button("Upload"), Qt::LeftButton);
    EXPECT_TRUE(busy) << "the upload window shows its busy pointer while sending";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace qm
