// The names window over a real competition and results container, offscreen: the
// list and its lines, storing and the visitor question, removing and moving names,
// the picker's pairs, text mode's new members and regular pairs, and the club database
// while another program updates it.
#include "components/namepicker/NamePicker.h"
#include "program/names/SqliteMemberStore.h"
#include "program/names/windows/GetNamesWindow.h"
#include "tests/names/NamesFixture.h"
#include "tests/names/OtherWriter.h"
#include "tests/support/OneKeyTypos.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace qm {
namespace {

class NamesWindowTest : public NamesTest {
protected:
    void SetUp() override
    {
        NamesTest::SetUp();
        members.SetDatabaseMode(true);
        members.memory().fileName = QStringLiteral("ClubMembers.db");
        members.Add(12, QStringLiteral("Ann Lee"), QString(), 48.0);
        members.Add(40, QStringLiteral("Bob Ray"), QString(), 53.0);
        members.Add(41, QStringLiteral("Cy Dee"), QString(), 51.0);
        ForcedMitchell();
        Seat(1, 1, 1, 4);
    }

    GetNames& Open()
    {
        window = std::make_unique<GetNames>(*result, members, prompter, pushes);
        window->Initialise();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // Keys to whatever has the focus, as the director types them.
    static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < window->Involved->count(); ++i)
            lines << window->Involved->item(i)->text();
        return lines;
    }
    // The picker's entries, as it lists them.
    QStringList Picked() const
    {
        QStringList texts;
        for (int i = 0; i < window->KnownList->Count(); ++i)
            texts << window->KnownList->Text(i);
        return texts;
    }
    void Mouse(QEvent::Type type, QPoint pos)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), window->KnownList->mapToGlobal(QPointF(pos)), Qt::LeftButton, held, {});
        QApplication::sendEvent(window->KnownList, &event);
    }
    QPoint At(const QString& text) const
    {
        const int index = static_cast<int>(Picked().indexOf(text));
        EXPECT_GE(index, 0) << text.toStdString();
        window->KnownList->ensureLayout();
        return window->KnownList->itemRect(index).center();
    }
    void Click(const QString& text)
    {
        const QPoint at = At(text);
        Mouse(QEvent::MouseButtonPress, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    // As the window system sends it: a click, then the double click.
    void DoubleClick(const QString& text)
    {
        Click(text);
        const QPoint at = At(text);
        Mouse(QEvent::MouseButtonDblClick, at);
        Mouse(QEvent::MouseButtonRelease, at);
    }
    NoPlayerNamePushes pushes;
    std::unique_ptr<GetNames> window;
};

TEST_F(NamesWindowTest, OpensOnNorthSouthAndListsPickedMembersWithTheirIds)
{
    Named(3, false, QStringLiteral("Ann Lee"), 12, QStringLiteral("Bob Ray"), 40);
    GetNames& w = Open();
    EXPECT_EQ(w.windowTitle(), "Player Names (from ClubMembers.db)");
    EXPECT_EQ(w.PoleReminder->text(), "NS");
    EXPECT_EQ(w.InvolvedCaption->text(), "NS pairs' names");
    EXPECT_EQ(w.Done->text(), "-> EW");
    EXPECT_EQ(w.KnownPrompt->text(), "Members and Regular Pairs");
    EXPECT_EQ(Lines(), QStringList{" 3NS Ann Lee (12) & Bob Ray (40)"});
    EXPECT_EQ(w.PairNo->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), w.Names);
}

TEST_F(NamesWindowTest, KeysPickAPairAndCancelAtTheVisitorQuestionKeepsTheStoredNames)
{
    Named(2, false, QStringLiteral("Ann Lee"), 12, QStringLiteral("Bob Ray"), 40);
    GetNames& w = Open();
    Type(QStringLiteral("Ann"));
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(w.Names->text(), "Ann Lee");
    EXPECT_EQ(QApplication::focusWidget(), w.Player2Name);
    Type(QStringLiteral("Cy"));
    Key(Qt::Key_Down);
    // Ann Lee is pair 2's too: entered here as well only at the director's word.
    prompter.expect(QStringLiteral("Member already entered"), QStringLiteral("\"Ann Lee\" is already in pair 2."),
                    MsgAnswer::OK);
    Key(Qt::Key_Return);
    EXPECT_EQ(Lines().value(0), " 1NS Ann Lee (12) & Cy Dee (41)");
    EXPECT_EQ(w.PairNo->text(), "2");

    // Pair 2: a typed name, and Cancel at the question.
    Type(QStringLiteral("Zed Zee"));
    prompter.expect(QStringLiteral("Explicit name typed"), QStringLiteral("Is \"Zed Zee\" a visitor?"),
                    MsgAnswer::Cancel);
    Key(Qt::Key_Return);
    EXPECT_EQ(Lines().value(1), " 2NS Ann Lee (12) & Bob Ray (40)");
    EXPECT_EQ(w.State().Entries()[1].P1Changed, false);
    EXPECT_EQ(w.PairNo->text(), "2");
}

// The question names the other pair as the director knows it: by its letter in a
// lettered two-section event, not by the number the event keeps.
TEST_F(NamesWindowTest, AMemberAlreadyInAnotherPairIsNotEnteredAgainWhenTheDirectorCancels)
{
    struct Case {
        bool lettered;
        int other;
        const char* named;
        const char* first;
    };
    for (const Case& c : {Case{false, 2, "pair 2.", "1"}, Case{true, 1002, "pair B2.", "A1"}}) {
        SCOPED_TRACE(c.named);
        window.reset();
        MakeResult();
        ForcedMitchell();
        Seat(1, 1, 1, 4);
        if (c.lettered) {
            competition->SetFormat(false, false, 0, 0);
            Sectioned(2);
        }
        Named(c.other, false, QStringLiteral("Ann Lee"), 12, QStringLiteral("Bob Ray"), 40);
        GetNames& w = Open();
        Type(QStringLiteral("Cy"));
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        const QStringList before = Lines();
        Type(QStringLiteral("Bob"));
        Key(Qt::Key_Down);
        prompter.expect(QStringLiteral("Member already entered"),
                        QStringLiteral("\"Bob Ray\" is already in ") + QLatin1String(c.named), MsgAnswer::Cancel);
        Key(Qt::Key_Return);
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(w.PairNo->text(), c.first);
    }
}

// The pair a director means by a number typed: digits only, 1 to 9999.
std::optional<int> PairNumberReading(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]{1,4})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    const int n = m.captured(1).toInt();
    return m.hasMatch() && n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// The number box keeps every key typed and brings up the names of the pair its whole
// text reads as; a text that reads as no number (every slip of a key that makes one)
// brings up no pair's names, and is pink with its reason once the box is left.
TEST_F(NamesWindowTest, ATypedNumberBringsUpThePairItReadsAsOrIsRefused)
{
    Named(3, false, QStringLiteral("Ann Lee"), 12, QStringLiteral("Bob Ray"), 40);
    GetNames& w = Open();
    QStringList texts = OneKeyTypos(QStringLiteral("3"), QStringLiteral("03O -"));
    texts << QStringLiteral("3") << QStringLiteral("1O") << QStringLiteral("3NS");
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        w.PairNo->setFocus();
        w.PairNo->selectAll();
        Key(Qt::Key_Delete);
        Type(text);
        EXPECT_EQ(w.PairNo->text(), text) << "every key is kept";
        const std::optional<int> reading = PairNumberReading(text);
        EXPECT_EQ(w.Names->text(), reading == 3 ? QStringLiteral("Ann Lee") : QString());
        if (!reading)
            EXPECT_FALSE(w.Add->isEnabled());
        Key(Qt::Key_Tab);
        EXPECT_EQ(w.PairNo->toolTip().isEmpty(), reading.has_value() || text.isEmpty());
    }
}

// Every line of the list is seen whole: the list is as wide as its longest line, and
// each line's tip is the whole line.
TEST_F(NamesWindowTest, TheListShowsEachPairsLineWhole)
{
    Named(1, false, QStringLiteral("Ann Lee"), 12, QStringLiteral("Bob Ray"), 40);
    Named(2, false, QStringLiteral("Cy Dee"), 41, QStringLiteral("Derek Kershaw"), -1);
    GetNames& w = Open();
    ASSERT_EQ(w.Involved->count(), 2);
    for (int i = 0; i < w.Involved->count(); ++i) {
        QListWidgetItem* item = w.Involved->item(i);
        EXPECT_EQ(item->toolTip(), item->text());
        const int needed = w.Involved->fontMetrics().horizontalAdvance(item->text());
        EXPECT_GE(w.Involved->viewport()->width(), needed) << item->text().toStdString();
    }
}

TEST_F(NamesWindowTest, DeleteAsksWithTheNamesPresentAndMoveDownOnTheLastLineChangesNothing)
{
    Named(3, false, QStringLiteral("Ann Lee"), 12, QString(), -1);
    Named(4, false, QStringLiteral("Bob Ray"), 40, QString(), -1);
    GetNames& w = Open();
    QTest::mouseClick(w.Involved->viewport(), Qt::LeftButton, {},
                      w.Involved->visualItemRect(w.Involved->item(1)).center());
    ASSERT_EQ(w.PairNo->text(), "4");
    const QStringList before = Lines();
    QTest::mouseClick(w.MoveDown, Qt::LeftButton);
    EXPECT_EQ(Lines(), before);

    QTest::mouseClick(w.Involved->viewport(), Qt::LeftButton, {},
                      w.Involved->visualItemRect(w.Involved->item(0)).center());
    prompter.expect(QStringLiteral("Remove Competitor"),
                    QStringLiteral("Remove Pair 3 (Ann Lee & another) from the current competition?"), MsgAnswer::No);
    QTest::mouseClick(w.Delete, Qt::LeftButton);
    EXPECT_EQ(Lines(), before);

    // Moving up exchanges the names and the selection follows them.
    QTest::mouseClick(w.Involved->viewport(), Qt::LeftButton, {},
                      w.Involved->visualItemRect(w.Involved->item(1)).center());
    QTest::mouseClick(w.MoveUp, Qt::LeftButton);
    EXPECT_EQ(Lines(), (QStringList{" 3NS Bob Ray (40)", " 4NS Ann Lee (12)"}));
    EXPECT_EQ(w.Involved->currentRow(), 0);
}

TEST_F(NamesWindowTest, ARegularPairDoubleClickedIsStoredWithIdsAndHandicapsAndListedBothWaysWithDuplicates)
{
    members.AddRegularPair(12, 40);
    GetNames& w = Open();
    ASSERT_TRUE(w.cbDuplicates->isChecked());
    EXPECT_EQ(Picked().filter(QStringLiteral("&")), (QStringList{"Ann Lee & Bob Ray", "Bob Ray & Ann Lee"}));

    DoubleClick(QStringLiteral("Bob Ray & Ann Lee"));
    const cGetNamesCompetitorInfo& entry = w.State().Entries().at(0);
    EXPECT_EQ(entry.SectionAndNumber, 1);
    EXPECT_EQ(entry.P1Name, "Bob Ray");
    EXPECT_EQ(entry.P1MembershipNo, 40);
    EXPECT_EQ(entry.p1Handicap, 53.0);
    EXPECT_EQ(entry.P2MembershipNo, 12);
    EXPECT_EQ(entry.p2Handicap, 48.0);
    EXPECT_EQ(w.PairNo->text(), "2");

    w.cbDuplicates->click();
    EXPECT_EQ(Picked().filter(QStringLiteral("&")), QStringList{"Ann Lee & Bob Ray"});
}

TEST_F(NamesWindowTest, ChoosingTheFirstPlayersMemberForTheSecondDoesNothingButAClickFillsIt)
{
    GetNames& w = Open();
    Click(QStringLiteral("Ann Lee"));
    ASSERT_EQ(w.Names->text(), "Ann Lee");
    ASSERT_EQ(w.State().ActiveBox, 2);
    emit w.KnownList->PlayerChosen(QStringLiteral("Ann Lee"), 12, 48.0);
    EXPECT_EQ(w.Player2Name->text(), "");
    EXPECT_EQ(w.PairNo->text(), "1");
    Click(QStringLiteral("Ann Lee"));
    EXPECT_EQ(w.Player2Name->text(), "Ann Lee");
    EXPECT_EQ(w.State().MemberId(2), 12);
}

TEST_F(NamesWindowTest, DoneAppliesNorthSouthThenMovesToEastWest)
{
    GetNames& w = Open();
    DoubleClick(QStringLiteral("Ann Lee"));
    DoubleClick(QStringLiteral("Bob Ray"));
    QTest::mouseClick(w.Done, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.PoleReminder->text(), "EW");
    EXPECT_EQ(w.InvolvedCaption->text(), "EW pairs' names");
    EXPECT_EQ(w.Done->text(), "Done");
    const CompetitorPtr ns = result->GetCompetitor(1, false);
    ASSERT_TRUE(ns);
    EXPECT_EQ(ns->Player1Name, "Ann Lee");
    EXPECT_EQ(ns->Player2ID(), 40);
    EXPECT_TRUE(w.SomeChanges());
    QTest::mouseClick(w.Done, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// Text mode: typed names become members and their pair a regular one, once.
TEST_F(NamesWindowTest, TextModeMakesTypedNamesMembersAndARegularPairOnlyOnce)
{
    members.UseStore(std::make_unique<MemoryMemberStore>(), false);  // no members yet
    competition->SetFormat(false, false, 0, 0);
    for (int evening = 0; evening < 2; ++evening) {
        SCOPED_TRACE(evening);
        result->Clear(true);
        GetNames& w = Open();
        Type(QStringLiteral("Ann Lee"));
        Key(Qt::Key_Down);  // the picker, back with a click on the second box
        w.Player2Name->setFocus();
        Type(QStringLiteral("Bob Ray"));
        prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK)
            .expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        Key(Qt::Key_Return);
        EXPECT_EQ(Lines().value(0), "   1 Ann Lee & Bob Ray");
        QTest::mouseClick(w.Done, Qt::LeftButton);
        EXPECT_EQ(members.Store().AllMembers().size(), 2u);
        EXPECT_EQ(members.Store().AllPartnerships().size(), 1u);
        EXPECT_EQ(result->GetCompetitor(1, false)->Player2ID(), members.FindMember(QStringLiteral("Bob Ray"), true));
    }
}

// Another program's long update of the club database (an import) holds its lock: a
// regular pair marked meanwhile asks the director within a second or so rather than
// freezing the window until the update ends.
TEST_F(NamesWindowTest, MarkingARegularPairDuringAnotherProgramsUpdateAsksAndIsStoredOnRetry)
{
    QTemporaryDir folder;
    members.UseStore(std::make_unique<SqliteMemberStore>(folder.path()), true);
    members.Store().AddMember(MemberRecord{.id = 12, .first = QStringLiteral("Ann"), .last = QStringLiteral("Lee")});
    members.Store().AddMember(MemberRecord{.id = 40, .first = QStringLiteral("Bob"), .last = QStringLiteral("Ray")});
    members.AskWhenBusy(prompter);
    OtherWriter writer(members.Store().FileName(), QStringLiteral("BEGIN IMMEDIATE"));
    ASSERT_TRUE(writer.locked());

    GetNames& w = Open();
    Click(QStringLiteral("Ann Lee"));
    Click(QStringLiteral("Bob Ray"));
    ASSERT_TRUE(w.MakeRegular->isEnabled());
    QElapsedTimer clicked;
    qint64 boxAfterMs = -1;
    prompter.whileShown = [&](const Message& message) {
        if (message.title == kClubDatabaseBusyTitle && boxAfterMs < 0)
            boxAfterMs = clicked.elapsed();
    };
    prompter.expect(QStringLiteral("Regular Pairings"), MsgAnswer::Yes)
        .expect(kClubDatabaseBusyTitle, kClubDatabaseBusyText, MsgAnswer::Cancel);
    clicked.start();
    w.MakeRegular->click();
    // Asked while the other update still held the lock, well before it could end.
    EXPECT_GE(boxAfterMs, 0);
    EXPECT_LT(boxAfterMs, 8000);
    EXPECT_EQ(prompter.last().buttons, MsgButtons::RetryCancel);
    // Cancel: nothing stored, no second box, and the window goes on.
    EXPECT_EQ(prompter.pendingCount(), 0);
    EXPECT_FALSE(members.Store().Partnership(12, 40));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.MakeRegular->isChecked());

    // Retry once the other update has ended: stored.
    prompter.whileShown = [&](const Message& message) {
        if (message.title == kClubDatabaseBusyTitle)
            writer.Finish();  // the other update has ended when Retry is pressed
    };
    prompter.expect(QStringLiteral("Regular Pairings"), MsgAnswer::Yes)
        .expect(kClubDatabaseBusyTitle, kClubDatabaseBusyText, MsgAnswer::Retry);
    w.MakeRegular->click();
    EXPECT_TRUE(writer.Finish());
    EXPECT_TRUE(members.Store().Partnership(12, 40));
    EXPECT_TRUE(w.MakeRegular->isChecked());
    prompter.whileShown = nullptr;
}

}  // namespace
}  // namespace qm
