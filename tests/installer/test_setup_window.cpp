// The installer's window: opening, options, prefix, the run and its end, driven
// offscreen by clicks and keys with a fake worker.
#include "installer/DrtCommands.h"
#include "installer/SetupSession.h"
#include "installer/UnattendedPrompter.h"
#include "installer/windows/InstallOptionsWindow.h"
#include "installer/windows/SetupWindow.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace qm {
namespace {

// A real session and window work on small packages, while the prefix candidates, prompts, opened
// addresses and script worker are fakes. SetupWorld joins them: open builds the session, then the
// window over it, and shows the window if Initialise accepts the package. Tests then click or
// press keys, wait for the run to end and check the window's text, its exit status and what the
// fakes recorded. The worker runs beside the window's thread, so its flags are atomic, and its
// lines and outcome have to be set before the run begins.
class FakeCandidates : public PrefixCandidates {
public:
    QStringList all{QStringLiteral("/opt/a")};
    QSet<QString> readOnly;
    QStringList Candidates() const override { return all; }
    bool Suitable(const QString& folder) const override { return !readOnly.contains(folder); }
};

// Shows its lines; while held it waits, as a long copy would, and notices a cancel.
class FakeWorker : public ScriptWorker {
public:
    QStringList lines{QStringLiteral("Installing files to: C:\\Apps")};
    RunOutcome outcome;
    // Set before the run and cleared by the test to let it finish. The worker stays in its loop
    // until then, so a test that sets this must clear it again.
    std::atomic<bool> held{false};
    // Stays true once a run has begun, which tells a finished run from one that has not started.
    std::atomic<bool> started{false};

    void RunScript(SetupSession& session, WorkerChannel& channel) override
    {
        started = true;
        for (const QString& line : lines)
            channel.ShowLine(line);
        PackageReader& reader = session.reader();
        bool reported = false;
        while (held) {
            // The line is shown once however often the loop comes round. The worker does not leave
            // on a cancel but goes on waiting, which gives the test time to look at the window
            // between the request and the end of the run.
            if (reader.cancelAsked() && !reported) {
                channel.ShowLine(QStringLiteral("Cancelled by user."));
                reported = true;
            }
            QThread::msleep(2);
        }
        // Handed over last, when the loop is done, for the session to base its completion offers
        // on.
        session.outcome() = outcome;
    }
};

// The appendix alone, with no program in front, is enough when it is named by --package. The tests
// pass flags 0 for an ordinary package, 1 for one that removes, 2 for one that starts by itself
// and 6 for one that starts by itself and hides its window.
QByteArray SetupPackage(std::uint32_t flags, bool titled = true)
{
    PackageBuilder builder;
    if (titled)
        builder.addTitle("Quillmark", flags);
    builder.addEnd();
    return builder.appendix();
}

// Members are destroyed in reverse order, so the window goes before the session, worker and
// prompter it was given, and the session before its package file. Keep that order when adding a
// member.
struct SetupWorld {
    TestContext t;
    FakeCandidates candidates;
    KnownEscapeSources sources;
    FakeWorker worker;
    std::unique_ptr<PackageFile> package;
    std::unique_ptr<SetupSession> session;
    std::unique_ptr<SetupWindow> window;
    // The window receives the prompter in open, so a test that wants another one has to change
    // this pointer first.
    Prompter* prompter = &t.prompter;

    explicit SetupWorld(const QByteArray& bytes = SetupPackage(0)) : package(std::make_unique<PackageFile>(bytes)) {}

    bool open(QStringList arguments = {})
    {
        // The package switch is added after the test's own arguments, so an argument such as "?"
        // stays first on the command line.
        arguments << QStringLiteral("--package") << package->path;
        session = std::make_unique<SetupSession>(SetupCommandLine::Parse(arguments), candidates, sources,
                                                 QStringLiteral("/media/quillmark-setup"));
        window = std::make_unique<SetupWindow>(*session, worker, *prompter, t.opener, t.dialogs);
        // When this fails the window still exists, though it is not shown, so a test can read its
        // exit status after open has returned false.
        const bool opened = window->Initialise(QStringLiteral("1.2.3"));
        if (opened)
            window->show();
        return opened;
    }
    template <class W>
    W* control(const char* name) const
    {
        // Gives null when no child of that type has the name, and the tests use the result
        // directly. Renaming a control in the window therefore means changing its name here too.
        return window->findChild<W*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    bool ended()
    {
        // Not running is also true before the run begins, so started is needed as well. The wait
        // processes events, which lets the worker's lines and its end reach the window; after five
        // seconds it gives up with false.
        return QTest::qWaitFor([this] { return !window->running() && worker.started; }, 5000);
    }
};

TEST(SetupCommandLine, ReadsTheSwitchesAndOffersOnlyWritableFolders)
{
    struct Case {
        QStringList arguments;
        bool diagnostic;
        bool unattended;
        const char* prefix;
    };
    // A diagnostic switch counts in either case, with letters after it, or with the dash and the d
    // in separate arguments, but not in the middle of a word as in x-d. A prefix switch with
    // nothing after it leaves the prefix empty.
    const Case cases[] = {
        {{QStringLiteral("-d")}, true, false, ""},
        {{QStringLiteral("-Debug")}, true, false, ""},
        {{QStringLiteral("?x")}, true, false, ""},
        {{QStringLiteral("-"), QStringLiteral("d")}, true, false, ""},
        {{QStringLiteral("x-d")}, false, false, ""},
        {{QStringLiteral("--prefix"), QStringLiteral("/p q"), QStringLiteral("--unattended")}, false, true, "/p q"},
        {{QStringLiteral("--prefix")}, false, false, ""},
    };
    for (const Case& c : cases) {
        const SetupCommandLine line = SetupCommandLine::Parse(c.arguments);
        EXPECT_EQ(line.diagnostic, c.diagnostic) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.unattended, c.unattended) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.prefix, QString::fromUtf8(c.prefix)) << c.arguments.join(QLatin1Char(' ')).toStdString();
    }
    QTemporaryDir dir;
    // The given path is cleaned as text: a/../prefix becomes prefix although no folder a exists.
    const LocalPrefixCandidates given(dir.filePath(QStringLiteral("a/../prefix")));
    EXPECT_EQ(given.Candidates(), QStringList{dir.filePath(QStringLiteral("prefix"))});
    EXPECT_TRUE(given.Suitable(dir.path()));
    // Neither missing nor deeper exists. A prefix yet to be made is suitable here, as it can be
    // created below a writable folder.
    EXPECT_TRUE(given.Suitable(dir.filePath(QStringLiteral("missing/deeper"))));
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A file can be neither the prefix nor a parent of it, so both paths are turned down.
    EXPECT_FALSE(given.Suitable(dir.filePath(QStringLiteral("file"))));
    EXPECT_FALSE(given.Suitable(dir.filePath(QStringLiteral("file/below"))));
}

TEST(SetupWindowOpening, GreetsWithThePackagesTitleAndHidesThePrefixWhenRemoving)
{
    struct Case {
        std::uint32_t flags;
        const char* first;
        bool prefixShown;
    };
    const Case cases[] = {
        {0, "This application will install: Quillmark on your computer.", true},
        {1, "This application will remove: Quillmark from your computer.", false},
    };
    for (const Case& c : cases) {
        SetupWorld world(SetupPackage(c.flags));
        ASSERT_TRUE(world.open());
        // The whole text is compared, so an extra line in the opening message would fail the test.
        EXPECT_EQ(world.window->lines(), QString::fromUtf8(c.first)
                                             + QStringLiteral("\nIf you wish to proceed, click OK.\nOtherwise click "
                                                              "Cancel."));
        EXPECT_EQ(world.window->windowTitle(), QStringLiteral("quillmark-setup Vn. 1.2.3. Pellmont"));
        EXPECT_EQ(world.control<QLabel>("prefix")->text(), QStringLiteral("/opt/a"));
        // The prefix matters only for installing, so the four controls are hidden when removing.
        // The label still holds its text, as checked just before.
        for (const char* name : {"installTo", "prefix", "optionsLabel", "optionsButton"})
            EXPECT_EQ(world.control<QWidget>(name)->isVisible(), c.prefixShown) << name;
        // With a single candidate there is nothing to step through, whatever the flags.
        EXPECT_FALSE(world.control<QWidget>("prefixStepper")->isVisible());
        EXPECT_EQ(world.session->reader().removing(), c.flags == 1);
        EXPECT_FALSE(world.worker.started);
    }
}

TEST(SetupWindowOpening, ACorruptPackageNamesItsFaultAndClosesTheWindow)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* diagnosis;
    };
    // This package has no title either, yet the expected fault is the version, so the version has
    // to be checked before the title.
    PackageBuilder wrongVersion;
    wrongVersion.setVersion(8);
    // A file's data cut short, as by a broken download, and a file claiming 2^40 bytes.
    const auto withFile = [](std::uint64_t dataLength) {
        PackageBuilder builder;
        builder.addTitle("Quillmark", 0);
        builder.addText(drt::DRT_TEMP, "C:\\");
        PackageRecord& file = builder.addFile(drt::DRT_FILE, "big", QByteArray(300000, 'q'));
        if (dataLength != 0)
            file.dataLength = dataLength;
        builder.addEnd();
        return builder.appendix();
    };
    const QByteArray whole = withFile(0);
    const char* const incomplete = "The download is incomplete: the install file ends inside a record.";
    const Case cases[] = {
        {"no title", SetupPackage(0, false), "Missing Application Title"},
        {"wrong version", wrongVersion.appendix(), "Install information is wrong version."},
        {"no package", QByteArray("just bytes"), "Install information not found."},
        {"cut inside a file", whole.left(whole.size() * 4 / 5), incomplete},
        {"a data length of 2^40", withFile(std::uint64_t(1) << 40), incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world(c.bytes);
        const QString text = QStringLiteral(
                                 "This download file is corrupt.\r\nPlease contact your supplier with the "
                                 "following diagnostic information:\r\n\r\nModule name: ")
                             + world.package->path + QStringLiteral("\r\nDiagnostics:")
                             + QString::fromUtf8(c.diagnosis);
        // The box appears while the window is being opened, so the prompter must know its answer
        // beforehand.
        world.t.prompter.expect(QStringLiteral("Corrupt Download File."), text, MsgAnswer::OK);
        EXPECT_FALSE(world.open());
        world.t.prompter.verifyDone();
        // The prompter also accepts a mere part of the text, as the "--prefix" expectation in a
        // later test shows, so the full message is compared separately.
        EXPECT_EQ(world.t.prompter.last().text, text);
        EXPECT_EQ(world.window->exitStatus(), 2);
    }
}

TEST(SetupWindowOpening, WithoutAWritablePrefixTheNoInstallDriveBoxNamesOne)
{
    SetupWorld world;
    // The sole candidate is made unsuitable, which leaves the window no prefix to offer and makes
    // opening fail with status 2.
    world.candidates.readOnly = {QStringLiteral("/opt/a")};
    world.t.prompter.expect(QStringLiteral("No Install Drive"), QStringLiteral("--prefix"), MsgAnswer::OK);
    EXPECT_FALSE(world.open());
    world.t.prompter.verifyDone();
    EXPECT_EQ(world.window->exitStatus(), 2);
}

TEST(SetupWindowRun, DiagnosticAndImmediateRunsPressOkThemselves)
{
    struct Case {
        const char* argument;
        std::uint32_t flags;
        bool staysOpen;
    };
    // A diagnostic run starts by itself and stays open afterwards, even with flags 6, which would
    // otherwise hide the window. A leading space does not stop the switch from being recognised.
    // Flag 2 and --unattended also start by themselves but close at the end.
    const Case cases[] = {
        {"-d", 0, true}, {"-D", 6, true}, {"?", 0, true}, {" -dx", 0, true}, {"", 2, false}, {"--unattended", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        SetupWorld world(SetupPackage(c.flags));
        UnattendedPrompter unattended;
        world.prompter = &unattended;
        // For the empty case no argument is passed at all, which is not the same as passing an
        // empty one.
        ASSERT_TRUE(world.open(*c.argument ? QStringList{QString::fromUtf8(c.argument)} : QStringList{}));
        ASSERT_TRUE(world.ended());
        // The worker's end may leave events queued, and the window's closing or its Done button is
        // checked right after.
        QCoreApplication::processEvents();
        EXPECT_EQ(world.window->isVisible(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(world.button("cancelButton")->text(), QStringLiteral("Done"));
        }
        EXPECT_FALSE(world.button("okButton")->isEnabled());
        EXPECT_TRUE(world.window->lines().endsWith(QStringLiteral("Installing files to: C:\\Apps")));
        EXPECT_EQ(world.window->exitStatus(), 0);
    }
    SetupWorld waiting;
    ASSERT_TRUE(waiting.open());
    // The counterpart to the cases above: time passes with events being processed, so a start of
    // its own would have shown.
    QTest::qWait(20);
    EXPECT_FALSE(waiting.worker.started);  // an ordinary package waits for OK
}

TEST(SetupWindowRun, AnInvisiblePackageHidesTheWindowAtItsFirstShowing)
{
    SetupWorld world(SetupPackage(6));
    // Holding the worker keeps the run going, so the window seen to vanish is hidden and has not
    // simply closed at the end of the run.
    world.worker.held = true;
    ASSERT_TRUE(world.open());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !world.window->isVisible(); }, 2000));
    world.worker.held = false;
    ASSERT_TRUE(world.ended());
    world.window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(world.window->isVisible());  // hidden once only
}

TEST(SetupWindowRun, CancelWhileTheWorkerCopiesAsksItToStopAndKeepsTheWindow)
{
    SetupWorld world;
    world.worker.held = true;
    ASSERT_TRUE(world.open());
    QTest::mouseClick(world.button("okButton"), Qt::LeftButton);
    EXPECT_FALSE(world.button("okButton")->isEnabled());
    // The click returns before the worker has necessarily begun, so the test waits for it;
    // otherwise the cancel could come before there is a copy to interrupt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.worker.started.load(); }, 5000));
    QTest::mouseClick(world.button("cancelButton"), Qt::LeftButton);
    // The state changes within the click itself, without waiting for the worker to notice.
    EXPECT_EQ(world.session->reader().runState(), RunState::CancelAsked);
    // Escape normally dismisses a dialog, but here the worker is still using the session, so the
    // window has to stay.
    QTest::keyClick(world.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return world.window->lines().endsWith(QStringLiteral("Cancelled by user.")); }, 5000));
    world.worker.held = false;
    ASSERT_TRUE(world.ended());
    EXPECT_EQ(world.button("cancelButton")->text(), QStringLiteral("Done"));
    EXPECT_TRUE(world.window->isVisible());
    // The same button that asked for the cancel now reads Done and closes the window.
    QTest::mouseClick(world.button("cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(world.window->isVisible());
}

TEST(SetupWindowOptions, OkStoresTheChoicesAndCancelKeepsThem)
{
    SetupWorld world;
    ASSERT_TRUE(world.open());
    // The handler is registered before the click because the dialog is answered while the click is
    // being handled. Its return value becomes the dialog's result and decides whether the choices
    // are stored.
    world.t.dialogs.on<InstallOptionsWindow>(QStringLiteral("InstallOptionsWindow"), [](InstallOptionsWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Install Options"));
        EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("startMenu0"))->isChecked());
        EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("desktop3"))->isChecked());
        QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("startMenu2")), Qt::LeftButton);
        // Clicking a radio button that is already chosen must leave it chosen, so the desktop
        // choice remains None.
        QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("desktop3")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QCheckBox*>(QStringLiteral("verbose")), Qt::LeftButton);
        return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(world.button("optionsButton"), Qt::LeftButton);
    InstallOptions& options = world.session->options();
    EXPECT_EQ(options.startMenu, LinkChoice::CurrentUser);
    EXPECT_EQ(options.desktop, LinkChoice::None);
    EXPECT_TRUE(options.verbose);
    // The choice has to reach the package reader too, not just the options.
    EXPECT_TRUE(world.session->reader().verbose());
    EXPECT_TRUE(world.window->isEnabled());

    SetupWorld second;
    ASSERT_TRUE(second.open());
    // Set directly in the session, to show that the dialog opens with the stored choice and not
    // with its default.
    second.session->options().startMenu = LinkChoice::AllUsers;
    second.t.dialogs.on<InstallOptionsWindow>(QStringLiteral("InstallOptionsWindow"), [](InstallOptionsWindow& w) {
        EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("startMenu1"))->isChecked());
        // Both clicks change something, so the unchanged options afterwards show that a rejected
        // dialog drops its choices.
        QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("desktop0")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QCheckBox*>(QStringLiteral("verbose")), Qt::LeftButton);
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::mouseClick(second.button("optionsButton"), Qt::LeftButton);
    EXPECT_EQ(second.session->options().startMenu, LinkChoice::AllUsers);
    EXPECT_EQ(second.session->options().desktop, LinkChoice::None);
    EXPECT_FALSE(second.session->options().verbose);
}

TEST(SetupWindowOptions, ThePrefixStepsOverUnsuitableCandidatesAndStopsAtTheEnds)
{
    SetupWorld world;
    world.candidates.all = {QStringLiteral("/A"), QStringLiteral("/B"), QStringLiteral("/C")};
    world.candidates.readOnly = {QStringLiteral("/B")};
    ASSERT_TRUE(world.open());
    auto* shown = world.control<QLabel>("prefix");
    EXPECT_TRUE(world.control<QWidget>("prefixStepper")->isVisible());
    EXPECT_EQ(shown->text(), QStringLiteral("/A"));
    // Already at the first candidate, so stepping down changes nothing and does not wrap round to
    // /C.
    QTest::mouseClick(world.control<QToolButton>("prefixDown"), Qt::LeftButton);
    EXPECT_EQ(shown->text(), QStringLiteral("/A"));
    // /B lies between but is unsuitable, so one step goes from /A to /C. The step down at the end
    // passes over it in the same way.
    QTest::mouseClick(world.control<QToolButton>("prefixUp"), Qt::LeftButton);
    EXPECT_EQ(shown->text(), QStringLiteral("/C"));
    QTest::mouseClick(world.control<QToolButton>("prefixUp"), Qt::LeftButton);
    EXPECT_EQ(shown->text(), QStringLiteral("/C"));
    // The session has to follow the label, since the prefix it holds is the one the run would use.
    EXPECT_EQ(world.session->prefix(), QStringLiteral("/C"));
    QTest::mouseClick(world.control<QToolButton>("prefixDown"), Qt::LeftButton);
    EXPECT_EQ(shown->text(), QStringLiteral("/A"));
}

TEST(SetupWindowCompletion, AMissingComponentsProgramIsOfferedAndOpenedOnlyWhenItIsAnAddressOrAFile)
{
    struct Case {
        const char* program;
        bool opened;
    };
    const Case cases[] = {{"https://example.org/deps", true}, {"just some text", false}, {"/no/such/file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        SetupWorld world;
        // Set before open, because the worker copies its outcome into the session at the end of
        // the run. Abandon is what makes the message say that the installation cannot complete.
        world.worker.outcome.missingCount = 1;
        world.worker.outcome.missingList = QStringLiteral("libx.so");
        world.worker.outcome.abandon = true;
        world.worker.outcome.dependencyProgram = QString::fromUtf8(c.program);
        // Compared letter for letter further down, so the doubled spaces and the \r\n line ends
        // belong to the message.
        const QString text =
            QStringLiteral(
                "The installation program you downloaded cannot complete because your computer does not "
                "have an up to date copy of the following component: libx.so\r\n\r\nThe following "
                "installation program can be used to install these missing components:\r\n")
            + QString::fromUtf8(c.program)
            + QStringLiteral(
                "\r\n\r\nTo download this  installation program now, make sure you are connected to the "
                "internet and then click OK.  To abort, click Cancel.");
        world.t.prompter.expect(QStringLiteral("Installation"), text, MsgAnswer::OK);
        ASSERT_TRUE(world.open());
        QTest::keyClick(world.button("okButton"), Qt::Key_Space);
        ASSERT_TRUE(world.ended());
        // The offer and the closing of the window follow the end of the run, so the test waits for
        // them separately.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !world.window->isVisible(); }, 5000));
        world.t.prompter.verifyDone();
        EXPECT_EQ(world.t.prompter.last().text, text);
        // OK is answered in the three cases, but just the address reaches the opener. The plain
        // text and the path to a missing file are passed over without a second box, and the exit
        // status is 1 either way.
        EXPECT_EQ(world.t.opener.opened(), c.opened ? QStringList{QString::fromUtf8(c.program)} : QStringList{});
        EXPECT_EQ(world.window->exitStatus(), 1);
    }
}

TEST(SetupWindowCompletion, TheNextProgramIsOfferedUnlessComponentsAreMissing)
{
    SetupWorld world;
    world.worker.outcome.nextProgram = QStringLiteral("https://example.org/next");
    // Only the start of the message is given here. Cancel must open nothing, keep the window
    // visible and leave the exit status at 0, since the installation itself succeeded.
    world.t.prompter.expect(QStringLiteral("Installation"),
                            QStringLiteral("To complete installation, you now need to run the following installation "
                                           "program:\nhttps://example.org/next\n\nTo run this"),
                            MsgAnswer::Cancel);
    ASSERT_TRUE(world.open());
    QTest::mouseClick(world.button("okButton"), Qt::LeftButton);
    ASSERT_TRUE(world.ended());
    QCoreApplication::processEvents();
    world.t.prompter.verifyDone();
    EXPECT_TRUE(world.t.opener.opened().isEmpty());
    EXPECT_TRUE(world.window->isVisible());
    EXPECT_EQ(world.window->exitStatus(), 0);

    // A second outcome is put straight into the session, so its offers can be checked without
    // another run. Abandon is not set, hence the wording that the installation completed.
    RunOutcome both;
    both.missingCount = 2;
    both.missingList = QStringLiteral("a.so, b.so");
    both.dependencyProgram = QStringLiteral("https://example.org/deps");
    both.nextProgram = QStringLiteral("https://example.org/next");
    world.session->outcome() = both;
    const std::vector<CompletionOffer> offers = world.session->CompletionOffers(RunState::Completed);
    // Both a dependency program and a next program are named, yet there is one offer: missing
    // components come first and the next program is held back.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].message.text.startsWith(
        QStringLiteral("Installation completed but one or more of the following components are missing or out of "
                       "date on your computer:\r\na.so, b.so\r\n\r\nWithout these components the application")));
    // With the same outcome still in place, a stopped run makes no offer, so the run state decides
    // before the outcome does.
    EXPECT_TRUE(world.session->CompletionOffers(RunState::Stopped).empty());
}

}  // namespace
}  // namespace qm
