// The names window end to end as the main window's names command runs it: a
// seven-table Mitchell with the directions numbered apart, names entered with the
// keys only, North-South then East-West, and the results file saved and read back.

#include "MainFixture.h"

#include "components/namepicker/NamePicker.h"
#include "program/competition/MembershipWindows.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/FileCommands.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/names/windows/ProgramNamesWindows.h"
#include "tests/support/Scripted.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// Twenty club members are loaded, a dialog script is registered, and EditNames then runs that
// script against the real window. Keys go to whichever widget has the focus, so each pair entered
// also checks the focus path from name box to picker list to second box and back. The index into
// this list ties everything together: entry i becomes member i + 1, and the final loop works out
// the expected names and numbers from the same index. Entries 0 to 13 are first players, and 14 to
// 19 partner the first six of them.
const QStringList kFirstNames{"Ann", "Bob", "Cy",  "Dee", "Eve", "Fay", "Gus",  "Hal", "Ivy", "Jo",
                              "Kit", "Lou", "Max", "Ned", "Oli", "Pam", "Quin", "Rex", "Sue", "Tom"};

class CurrentEvent : public NamesWindowsEvent {
public:
    explicit CurrentEvent(ProgramContext& program) : program_(program) {}
    // Looked up on each call rather than kept, so the names go into whatever event the program
    // holds at that moment.
    cResult& Results() override { return program_.Event().result; }
    Membership& Members() override { return *program_.membership; }

private:
    ProgramContext& program_;
};

class NamesCommandTest : public MainStateTest {
protected:
    NamesCommandTest()
    {
        // Dropped before Start so that the save and open at the end of the test go through a real
        // file.
        state.files.reset();
        EXPECT_EQ(Start(), MainState::Outcome::Run);
        ClubMembers& club = *fakes.membership;
        club.SetDatabaseMode(true);
        club.memory().fileName = QStringLiteral("ClubMembers.db");
        for (int i = 0; i < kFirstNames.size(); ++i)
            club.Add(i + 1, kFirstNames[i] + QStringLiteral(" Surname"), QString(), 50.0 + i);

        // A 2-winner seven-table Mitchell from the generator, North-South and
        // East-West each numbered 1 to 7.
        cCompetition& c = Event().competition;
        c.SetFormat(false, true, 0, 0);
        WizardSettings settings;
        settings.Mitchell.Tables = 7;
        // Both directions then use numbers 1 to 7, so a pair number alone is ambiguous and
        // GetCompetitor needs the direction as well.
        settings.Mitchell.SamePairNos = true;
        auto movement = std::make_shared<cMovement>(MovementContext{&c, &program.registry, &state, &Event().env});
        movement->InitialiseFromWizard(1, settings);
        c.SetMovement(1, 1, movement);
    }

    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Pair k (0 to 13): the first player picked by the first name; the second picked
    // for k below 6, else a visitor typed and confirmed.
    void EnterPair(GetNames& w, int k)
    {
        // Typing relies on the focus already being in the first name box. For k = 3 this types
        // "Dee" (member 4), and the partner typed below is entry 17, "Rex" (member 18).
        Type(kFirstNames[k]);
        Key(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.KnownList));
        Key(Qt::Key_Return);
        // A failed ASSERT returns from this helper only; the caller's loop goes on to the next
        // pair, so the first failure reported is the one to read.
        ASSERT_EQ(QApplication::focusWidget(), w.Player2Name) << k;
        if (k < 6) {
            Type(kFirstNames[14 + k]);
            Key(Qt::Key_Down);
            Key(Qt::Key_Return);
        } else {
            Type(Visitor(k));
            // Queued before Return, because the prompt is answered while that key press is being
            // handled.
            t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
            Key(Qt::Key_Return);
        }
        // The pair is finished and the focus is back where the next call starts typing.
        ASSERT_EQ(QApplication::focusWidget(), w.Names) << k;
    }
    static QString Visitor(int k) { return QStringLiteral("Vic Visitor") + QString(QChar::fromLatin1('a' + k)); }

    CurrentEvent current{program};
    NoMembershipWindows checks;
    ScriptedDialogRunner dialogs;
};

TEST_F(NamesCommandTest, KeysEnterBothDirectionsAndTheNamesSurviveSaveAndOpen)
{
    // Registering only stores the script; it runs inside EditNames, when the window is opened.
    dialogs.on<GetNames>(QStringLiteral("GetNames"), [this](GetNames& w) {
        w.show();
        w.activateWindow();
        // Without an active window there may be no focus widget for the keys to go to.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(w.windowTitle(), "Player Names (from ClubMembers.db)");
        EXPECT_EQ(w.PoleReminder->text(), "NS");
        EXPECT_EQ(w.Done->text(), "-> EW");
        EXPECT_EQ(w.InvolvedCaption->text(), "NS pairs' names");
        for (int k = 0; k < 7; ++k)
            EnterPair(w, k);
        // The same button has two roles: this click turns to East-West, and the second one ends
        // the entry.
        QTest::mouseClick(w.Done, Qt::LeftButton);
        EXPECT_EQ(w.PoleReminder->text(), "EW");
        EXPECT_EQ(w.InvolvedCaption->text(), "EW pairs' names");
        EXPECT_EQ(w.Done->text(), "Done");
        for (int k = 7; k < 14; ++k)
            EnterPair(w, k);
        QTest::mouseClick(w.Done, Qt::LeftButton);
        return w.result();
    });
    NoPlayerNamePushes pushes;
    ProgramNamesWindows windows(current, checks, pushes, t.prompter, dialogs, nullptr);
    EXPECT_TRUE(windows.EditNames());

    const QString path = t.root() + QStringLiteral("/names.prs");
    t.files.answer(path);
    state.Commands().SaveAs();
    program.NewEvent();  // nothing of the event entered is left but the file
    // Shows that the names checked below can only have come from the file.
    ASSERT_EQ(Event().result.GetCompetitor(1, false), nullptr);
    ASSERT_TRUE(state.Commands().OpenResultsFile(path));

    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        // Undoes the entry order: k = 9 is East-West pair 3, since 9 % 7 + 1 = 3.
        const bool ew = k >= 7;
        const CompetitorPtr c = Event().result.GetCompetitor(k % 7 + 1, ew);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Player1Name, kFirstNames[k] + QStringLiteral(" Surname"));
        EXPECT_EQ(c->Player1ID(), k + 1);
        if (k < 6) {
            EXPECT_EQ(c->Player2Name, kFirstNames[14 + k] + QStringLiteral(" Surname"));
            EXPECT_EQ(c->Player2ID(), 15 + k);
        } else {
            EXPECT_EQ(c->Player2Name, Visitor(k));
            // A visitor typed by name has no club member number, which is held as -1.
            EXPECT_EQ(c->Player2ID(), -1);
        }
    }
}

}  // namespace
}  // namespace qm
