// Export > "Result to &BridgeWebs" from the main window: the report written, the
// window's OK kept off without a club, a password or the report, the club and the
// password kept (the password only in the keyring), the service's answers told; and
// the hand-record file guessed from the last imported report, whose boards come back
// as they went out.
#include "tests/exports/P2PFixture.h"
#include "tests/mainwindow/MainFixture.h"

#include "platform/Files.h"
#include "platform/ui/DialogRunner.h"
#include "program/exports/BridgewebsUpload.h"
#include "program/exports/windows/BridgewebsWindow.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "tests/support/MemorySecretBackend.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <functional>
#include <utility>

namespace qm {
namespace {

// The results service on the loopback: once the whole request is in, it answers
// with reply and closes.
class LoopbackResultsService {
public:
    // Passing no port to listen lets the system pick a free one, so tests running side by side do
    // not collide. The connections are served by the event loop of the test's own thread: an
    // answer goes out only while the code under test is processing events.
    explicit LoopbackResultsService(QByteArray reply) : reply_(std::move(reply))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* peer = server_.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                request += peer->readAll();
                // The request may arrive in several pieces, and readyRead fires for each. They are
                // gathered until the closing multipart boundary is in, for an answer sent earlier
                // would cut the upload short.
                if (!request.endsWith("--<<<<ZZZZ>>>>--\r\n"))
                    return;
                if (whenReceived) {
                    // Runs inside the readyRead handler, so whatever it does happens while the
                    // sender is still waiting for its reply.
                    whenReceived();  // and no answer
                    return;
                }
                peer->write(reply_);
                peer->flush();
                // The replies carry no Content-Length, so it is the close that marks their end.
                // disconnectFromHost lets bytes still pending go out first.
                peer->disconnectFromHost();
            });
        });
    }
    // The port is known only once the constructor has called listen, so the address is built on
    // request.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/cgi-bin/bwx/api.cgi").arg(server_.serverPort()); }
    // Grows over all connections and is not emptied between them; a test that checks a second post
    // by its beginning must clear it first.
    QByteArray request;
    std::function<void()> whenReceived;  // set: run once the request is in, and never answer

private:
    QTcpServer server_;
    QByteArray reply_;
};

// Drives the export through the real main window, with the dialogs answered by handlers. The
// members are built before the constructor's body runs, so the body may start the window up, and
// the handlers it sets read the members when a dialog opens.
class BridgewebsWindowTest : public P2PTest {
protected:
    BridgewebsWindowTest()
    {
        // The credential store is replaced before StartUp, so that no code run from the window
        // reaches the real keyring of the machine.
        program.credentials = std::make_unique<CredentialStore>(t.app->folders(), t.app->settings(),
                                                                std::make_unique<MemorySecretBackend>(keyring));
        // The day matters to the dealing machine's test, whose folder 120305 is this date written
        // as year, month and day.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        EXPECT_TRUE(window.StartUp({}));
        // The report's own settings window is not under test: the handler fills in the two values
        // the export reads from it, not cancelled and the file to write, and accepts.
        t.dialogs.on(QStringLiteral("frmP2PInfo"), [this](QDialog&) {
            program.p2pReport.Cancelled = false;
            program.p2pReport.fileName = report;
            return int(QDialog::Accepted);
        });
        // Presses the dialog's own OK instead of returning Accepted, so the dialog's code decides
        // the result.
        t.dialogs.on(QStringLiteral("frmPlayerEBUNos"), [](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
            return d.result();
        });
    }
    // Runs the export with the window handled by handler; the window's result.
    int Export(std::function<void(frmBridgewebs&)> handler)
    {
        // Stays -1 if the window never opens, which no dialog result equals, so a test comparing
        // the result fails.
        int result = -1;
        t.dialogs.on<frmBridgewebs>("frmBridgewebs", [&](frmBridgewebs& d) {
            // A child of a window that is not shown counts as not visible, so the checks on the
            // hint label need the window up.
            d.show();
            // Keeps a post that gets no answer from holding the tests up for long. It is set
            // before the handler runs, so a handler may put its own wait in its place.
            d.upload().transport.replyWait = std::chrono::milliseconds(2000);
            handler(d);
            // Read after the handler has returned, when the clicks it made have already closed the
            // window or left it open.
            result = d.result();
            return result;
        });
        EXPECT_TRUE(window.action(QStringLiteral("mnuExportBridgeWebs"))->isEnabled());
        // The dialog's handler must be in place by now, since the whole export, window included,
        // runs inside trigger.
        window.action(QStringLiteral("mnuExportBridgeWebs"))->trigger();
        return result;
    }
    // Gives null when no child has that object name, and the callers use the pointer without a
    // check: a renamed box crashes the test.
    static QLineEdit* Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name)); }
    static QPushButton* OK(QDialog& d) { return d.findChild<QPushButton*>(QStringLiteral("OK")); }
    // Reads the file anew at each call, so it shows what has been traced up to that moment.
    QString Trace() const { return QString::fromUtf8(ReadWholeFile(program.trace.filePath())); }
    // The event's report imported back as a new event, with a hand file beside it;
    // the anomalies the import showed.
    QStringList ImportTheReportBack()
    {
        // The names carry the case: for a report called Club_LIN.xml the hand file expected later
        // is Club.pbn in the same folder, the name without its _LIN ending.
        const QString sent = Path(QStringLiteral("Club_LIN.xml"));
        WriteFileAtomically(sent, P2PReport::Bytes(Report()));
        WriteFileAtomically(Path(QStringLiteral("Club.pbn")), "[Board \"1\"]\r\n");
        // The event counts as saved, so the import has no unsaved results to ask about.
        window.state().ResultsChangedSinceSave = false;
        // The answer is queued before the command is triggered, because the file is asked for
        // inside trigger.
        t.files.answer(sent);
        QStringList anomalies;
        t.dialogs.on(QStringLiteral("AnomaliesWindow"), [&](QDialog&) {
            // The texts come from the program's own list while the window is up. If the import
            // opens no such window, the list returned is empty.
            for (const AnomalyItem& item : program.anomalies.Items())
                anomalies << item.text;
            return int(QDialog::Accepted);
        });
        window.action(QStringLiteral("mnuImportP2P"))->trigger();
        return anomalies;
    }

    std::map<QString, QString> keyring;
    // Its folder and its name both matter: the window shows the whole path, while the posted form
    // carries the name alone.
    const QString report = Path(QStringLiteral("Anytown Pairs.xml"));
    // Declared before the window, so the fakes are in place when the window is built and are
    // destroyed after it.
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

// Fills the boxes one at a time and checks OK after each, so a condition dropped from the rule
// shows up at its own step. The second run types nothing and relies on what the first one kept.
TEST_F(BridgewebsWindowTest, OKNeedsTheClubThePasswordAndTheReportAndPostsThem)
{
    Howell();
    LoopbackResultsService service("HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: OK\r\n");
    // Expected before the export starts, because the message comes up inside the click on OK.
    t.prompter.expect(QStringLiteral("Results Posted"), QStringLiteral("Results posted to Bridgewebs"), MsgAnswer::OK);
    const int result = Export([&](frmBridgewebs& d) {
        EXPECT_EQ(d.windowTitle(), "Post to BridgeWebs");
        EXPECT_EQ(Box(d, "ResultsFilePath")->text(), report);
        EXPECT_EQ(Box(d, "ServiceAddress")->text(), "") << "no address is shipped";
        EXPECT_FALSE(OK(d)->isEnabled()) << "no club, no password";
        QTest::keyClicks(Box(d, "ClubCode"), QStringLiteral("anytown"));
        EXPECT_FALSE(OK(d)->isEnabled()) << "no password";
        QTest::keyClicks(Box(d, "Password"), QStringLiteral("s3cret"));
        EXPECT_FALSE(OK(d)->isEnabled()) << "no address";
        auto* needed = d.findChild<QLabel*>(QStringLiteral("AddressNeeded"));
        // Club and password are filled by now, so the address is the one thing that keeps OK off,
        // and the label says so.
        EXPECT_TRUE(needed->isVisible());
        EXPECT_EQ(needed->text(), "The BridgeWebs service address is needed before results can be posted.");
        QTest::keyClicks(Box(d, "ServiceAddress"), service.url());
        EXPECT_FALSE(needed->isVisible());
        EXPECT_TRUE(OK(d)->isEnabled());
        // The path is checked as the box changes: with the other three boxes filled, a file that
        // is not there turns OK off, and putting the path back lets the click below go through.
        Box(d, "ResultsFilePath")->setText(report + QStringLiteral(".gone"));
        EXPECT_FALSE(OK(d)->isEnabled()) << "no report file";
        Box(d, "ResultsFilePath")->setText(report);
        // The click returns only when the post is over. The post must process events meanwhile, or
        // the service on this same thread could not answer it.
        OK(d)->click();
    });
    EXPECT_EQ(result, int(QDialog::Accepted)) << "the window closes once posted";
    EXPECT_TRUE(service.request.startsWith("POST /cgi-bin/bwx/api.cgi? HTTP/1.0\r\nHost: 127.0.0.1\r\n"));
    // The form names the file without its folder.
    EXPECT_TRUE(service.request.contains("name=\"filename\"\r\n\r\nAnytown Pairs.xml\r\n"));
    EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Bridgeweb Club"), ""),
              "anytown");
    // Asks the settings for the password under the very key and name the keyring uses. The empty
    // default coming back shows that nothing was stored there.
    EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Bridgeweb Password"), ""),
              "")
        << "the password is not among the settings";
    EXPECT_EQ(program.credentials->GetCredential(kProgramKey, QStringLiteral("Bridgeweb Password")), "s3cret");
    EXPECT_FALSE(Trace().contains("s3cret"));
    // Shows that the request was traced at all; without this, the check that the trace lacks the
    // password would pass on an empty trace.
    EXPECT_TRUE(Trace().contains("POST /cgi-bin/bwx/api.cgi"));

    // The next time the address, the club and password are filled in from what was kept.
    t.prompter.expect(QStringLiteral("Results Posted"), MsgAnswer::OK);
    // Nothing is typed here, so OK can be pressed only if all the boxes were filled from what was
    // kept.
    Export([&](frmBridgewebs& d) {
        EXPECT_EQ(Box(d, "ServiceAddress")->text(), service.url());
        EXPECT_EQ(Box(d, "ClubCode")->text(), "anytown");
        EXPECT_EQ(Box(d, "Password")->text(), "s3cret");
        OK(d)->click();
    });
}

// Typing the address hides the hint, but the rows below stay where the pointer aims
// at them; the address box shows its example whole.
TEST_F(BridgewebsWindowTest, TheRowsStayPutWhenTheHintGoesAndTheExampleShowsWhole)
{
    Howell();
    Export([&](frmBridgewebs& d) {
        QLineEdit* address = Box(d, "ServiceAddress");
        const QFontMetrics metrics = address->fontMetrics();
        // Both widths are in pixels and in the box's own font, so the check follows whatever font
        // the tests run with.
        EXPECT_LE(metrics.horizontalAdvance(address->placeholderText()), address->width());
        auto* needed = d.findChild<QLabel*>(QStringLiteral("AddressNeeded"));
        // A failed ASSERT in a lambda leaves only the lambda; Export still returns and the test
        // ends as failed.
        ASSERT_TRUE(needed->isVisible());
        // Mapped to the dialog, since a box's own position is relative to its parent and would not
        // show a parent that moved.
        const QPoint club = Box(d, "ClubCode")->mapTo(&d, QPoint(0, 0));
        const QPoint password = Box(d, "Password")->mapTo(&d, QPoint(0, 0));
        QTest::keyClick(address, Qt::Key_W);
        // A layout reacts to a hidden widget through a posted event. Without delivering it here,
        // the old positions would be compared with themselves and the test would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_FALSE(needed->isVisible());
        EXPECT_EQ(Box(d, "ClubCode")->mapTo(&d, QPoint(0, 0)), club);
        EXPECT_EQ(Box(d, "Password")->mapTo(&d, QPoint(0, 0)), password);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
    });
}

TEST_F(BridgewebsWindowTest, AnAddressTypedWithoutTheServicesPathPostsToIt)
{
    Howell();
    LoopbackResultsService service("HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: OK\r\n");
    const QString port = QString::number(QUrl(service.url()).port());
    // Both forms lack the path, and the second lacks the scheme as well; each must reach the
    // service at its full path.
    for (const QString& typed : {QStringLiteral("http://127.0.0.1:") + port, QStringLiteral("127.0.0.1:") + port}) {
        SCOPED_TRACE(typed.toStdString());
        // The request gathers over posts, so without this the second round would check the
        // beginning of the first round's post again.
        service.request.clear();
        t.prompter.expect(QStringLiteral("Results Posted"), QStringLiteral("Results posted to Bridgewebs"),
                          MsgAnswer::OK);
        const int result = Export([&](frmBridgewebs& d) {
            EXPECT_TRUE(Box(d, "ServiceAddress")->placeholderText().contains("/cgi-bin/bwx/api.cgi"))
                << "the box shows an address and says the path is added";
            const std::pair<const char*, QString> typing[] = {{"ServiceAddress", typed},
                                                              {"ClubCode", QStringLiteral("anytown")},
                                                              {"Password", QStringLiteral("s3cret")}};
            for (const auto& [box, text] : typing) {
                // In the second round the boxes come up filled from the first, and typing would
                // add to that text.
                Box(d, box)->clear();
                QTest::keyClicks(Box(d, box), text);
            }
            OK(d)->click();
        });
        EXPECT_EQ(result, int(QDialog::Accepted));
        EXPECT_TRUE(service.request.startsWith("POST /cgi-bin/bwx/api.cgi? HTTP/1.0\r\nHost: 127.0.0.1\r\n"))
            << service.request.left(60).toStdString();
    }
}

TEST_F(BridgewebsWindowTest, AFailedPostIsToldOnceAndTheWindowStaysOpen)
{
    Howell();
    // Club and password are stored beforehand, so the address is all that OK still needs.
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Bridgeweb Club"), "anytown");
    program.credentials->SetCredential(kProgramKey, QStringLiteral("Bridgeweb Password"), "wrong");
    LoopbackResultsService service(
        "HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: ERROR bad password\r\n");
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        // The port was free a moment ago and the probe gives it up at the end of this block, so a
        // connection to it is refused at once instead of timing out.
        closedPort = probe.serverPort();
    }
    // The two failures are expected in the order they are provoked. The first is an answer that
    // came with status 200: success is judged by the message line, and what follows "message: " is
    // passed on to the user.
    t.prompter.expect(QStringLiteral("Posting of results failed"),
                      QStringLiteral("Error from Bridgewebs server: \r\n\r\nERROR bad password"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("File Upload Error"), MsgAnswer::OK);
    const int result = Export([&](frmBridgewebs& d) {
        Box(d, "ServiceAddress")->setText(service.url());
        OK(d)->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(OK(d)->isEnabled()) << "another try may be made";
        Box(d, "ServiceAddress")->setText(QStringLiteral("http://127.0.0.1:%1/cgi-bin/bwx/api.cgi").arg(closedPort));
        OK(d)->click();
        // With no post under way, Cancel closes the window, which gives Rejected.
        d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
    EXPECT_EQ(result, int(QDialog::Rejected));
}

TEST_F(BridgewebsWindowTest, CancelWhileTheServiceIsAwaitedEndsThePost)
{
    Howell();
    program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Bridgeweb Club"), "anytown");
    program.credentials->SetCredential(kProgramKey, QStringLiteral("Bridgeweb Password"), "s3cret");
    // The reply is never sent, because whenReceived is set below.
    LoopbackResultsService service("");
    t.prompter.expect(QStringLiteral("Post cancelled"), QStringLiteral("Result posting cancelled by user"),
                      MsgAnswer::OK);
    bool cancelShown = false;
    const int result = Export([&](frmBridgewebs& d) {
        // Replaces the two seconds set by Export, which could otherwise end the wait before Cancel
        // does.
        d.upload().transport.replyWait = std::chrono::minutes(5);  // only Cancel ends the wait
        auto* cancel = d.findChild<QPushButton*>(QStringLiteral("Cancel"));
        // Runs while the click on OK is still waiting, so Cancel is pressed in the middle of the
        // post. A real mouse event is used because a disabled button ignores it.
        service.whenReceived = [&] {
            cancelShown = cancel->isEnabled();
            QTest::mouseClick(cancel, Qt::LeftButton);
        };
        Box(d, "ServiceAddress")->setText(service.url());
        OK(d)->click();
        EXPECT_TRUE(d.isVisible()) << "the window stays for another try";
        EXPECT_TRUE(OK(d)->isEnabled());
        // The same button now closes the window: the first press ended only the post.
        cancel->click();
    });
    EXPECT_TRUE(cancelShown) << "Cancel can be pressed while posting";
    EXPECT_EQ(result, int(QDialog::Rejected));
}

TEST_F(BridgewebsWindowTest, TheDealingMachinesFileOfTheDayIsOfferedAndBecomesTheCurrentHandFile)
{
    Howell();
    const QString root = Path(QStringLiteral("duplimate"));
    program.registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Duplimate Folder"), root);
    // The folder's 120305 is the test clock's day, 5 March 2012, which is how the file is found.
    const QString hands = root + QStringLiteral("/120305 Evening/DATA/120305 evening.pbn");
    // Makes all the missing levels, as the file can be written only into a folder that is there.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(hands).path()));
    WriteFileAtomically(hands, "[Board \"1\"]\r\n");
    Export([&](frmBridgewebs& d) {
        EXPECT_EQ(Box(d, "HandsFilePath")->text(), hands);
        d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
    // Kept in the window's state although the export window was cancelled.
    EXPECT_EQ(window.state().DuplimateHandsFilePath, hands);
}

TEST_F(BridgewebsWindowTest, AnImportedReportComesBackWithItsBoardsAndPointsToItsHandsFile)
{
    fakes.membership->SetDatabaseMode(true);
    Howell();
    // Only the lines from the boards on are compared; what comes before them in the report is left
    // out of the test.
    const QStringList before = Block(ReportLines(), "<BOARD>", "</EVENT>");
    const QStringList anomalies = ImportTheReportBack();
    // The imported event is scored before its report is built again, as the comparison is of
    // scored reports.
    Score();
    const QStringList after = Block(ReportLines(), "<BOARD>", "</EVENT>");
    EXPECT_EQ(after.join(u'\n').toStdString(), before.join(u'\n').toStdString());
    // Two empty blocks would be equal too, so the count makes sure the boards are really there. On
    // a failure the anomalies tell what the import objected to.
    EXPECT_EQ(after.count("<BOARD>"), 2) << anomalies.join(u'\n').toStdString();

    Export([&](frmBridgewebs& d) {
        EXPECT_EQ(Box(d, "HandsFilePath")->text(), Path(QStringLiteral("Club.pbn")));
        d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
}

// The hand file guessed from an imported report belongs to that event: a new event,
// or a results file opened in its place, is not offered it.
TEST_F(BridgewebsWindowTest, ANewOrOpenedEventIsNotOfferedTheImportedEventsHandFile)
{
    fakes.membership->SetDatabaseMode(true);
    const QString saved = Path(QStringLiteral("Other.qmk"));
    Howell();
    ImportTheReportBack();
    // Saves the imported event itself, so the file opened later has results and, were the guess
    // kept, nothing else to tell it from the import.
    WriteFileAtomically(saved, WriteResultsFile(Event(), kResultsFileVersion, window.state().Commands().Services()));

    // Each road is a menu command and the answers it will ask for, which script queues just before
    // the command is triggered.
    const struct {
        const char* command;
        std::function<void()> script;
    } roads[] = {
        {"mnuNewPairs", [] {}},
        {"mnuOpen",
         [&] {
             t.prompter.expect(QStringLiteral("Results already exist"), MsgAnswer::Yes);
             t.files.answer(saved);
         }},
    };
    for (const auto& road : roads) {
        // Imports afresh for each road, so that there is a guess to forget; otherwise the first
        // road would already have removed it and the second would prove nothing.
        ImportTheReportBack();
        window.state().ResultsChangedSinceSave = false;
        road.script();
        window.action(QString::fromLatin1(road.command))->trigger();
        // Checked within the loop, so an answer left over is reported against the road that did
        // not use it.
        t.prompter.verifyDone();
        // A new event is empty and gets boards to export; the opened one brings its own results.
        if (Event().result.IsEmpty(true))
            Howell();
        Export([&](frmBridgewebs& d) {
            EXPECT_EQ(Box(d, "HandsFilePath")->text(), QString()) << road.command;
            d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        });
    }
}

}  // namespace
}  // namespace qm
