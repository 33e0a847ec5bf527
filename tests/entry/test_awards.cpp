// The director's awards and the weighted scores without widgets: the typing filter,
// the complements, reading the boxes, the presets, and the weighted editor's weights,
// results and OK.

#include "EntryFixture.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/entry/AwardsEntry.h"
#include "program/entry/WeightedScoresEditor.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/ScoreLine.h"
#include "tests/support/ExpectError.h"

namespace qm {
namespace {

struct ScriptedWeighted : WeightedScoresOpener {
    bool accept = true;
    std::vector<int> seats;
    bool EditWeightedScores(int, const std::array<qint16, 4>&, int seat, const std::array<int, 4>&,
                            cWeightedScores&) override
    {
        seats.push_back(seat);
        return accept;
    }
};

class Awards : public EntryFixture {
protected:
    AwardsEntry& Open(const QString& text = QStringLiteral("A"), int south = 0, int west = 0)
    {
        line = Board(5).FindScoreObject(3, 4, south, west);
        awards_ = std::make_unique<AwardsEntry>(event.competition, event.result);
        awards_->Initialise(5, text, 3, 4, south, west, *line);
        return *awards_;
    }
    // Types the text into box i one character at a time, as the director does, and
    // leaves the box unless told to stay.
    void TypeInto(int i, const QString& text, bool leave = true)
    {
        PlainEditBox& box = awards_->boxes[static_cast<size_t>(i)];
        box.SetText(QString());
        for (const QChar c : text) {
            box.SetText(box.Text() + c);
            box.SetSelection(static_cast<int>(box.Text().size()), 0);
            awards_->BoxChanged(i);
        }
        if (leave)
            awards_->BoxCommitted(i);
    }
    // Pastes the whole text at once and leaves the box.
    void Paste(int i, const QString& text)
    {
        PlainEditBox& box = awards_->boxes[static_cast<size_t>(i)];
        box.SetText(text);
        box.SetSelection(static_cast<int>(text.size()), 0);
        awards_->BoxChanged(i);
        awards_->BoxCommitted(i);
    }
    QString BoxText(int i) const { return awards_->boxes[static_cast<size_t>(i)].Text(); }
    void Clear(int i)
    {
        awards_->boxes[static_cast<size_t>(i)].SetText(QString());
        awards_->BoxChanged(i);
    }

    ScoreLinePtr line;
    std::unique_ptr<AwardsEntry> awards_;
    ScriptedWeighted weighted;
};

TEST_F(Awards, TheDialogShowsTheBoardAndTheSeats)
{
    AwardsEntry& a = Open();
    EXPECT_EQ(a.caption, "Director Awarded Scores for Board 5");
    EXPECT_EQ(a.prompts[0], "Award for NS (No 3)");
    EXPECT_EQ(a.prompts[1], "Award for EW (No 4)");
    EXPECT_EQ(a.samePrompt, "To give EW the same award as NS, leave the EW box blank");
    EXPECT_EQ(a.boxCount, 2);
    EXPECT_FALSE(a.impExample);
    EXPECT_EQ(BoxText(0), "A");
    EXPECT_EQ(BoxText(1), "");  // the text reached only North-South
    EXPECT_TRUE(ExpectError([&] { a.Awards(5); }, err::SubscriptOutOfRange, "Subscript out of range"));
    EXPECT_TRUE(ExpectError([] { WeightedScoreMarkerFor(4); }, kUserError, "Illegal control index",
                            QStringLiteral("frmPercentages.WeightedScoreMarkerFor")));
}

TEST_F(Awards, ABoxKeepsWhatIsTypedAndABlankPartnerTakesTheComplement)
{
    constexpr ScoringMethod mp = ScoringMethod::kMatchPoints;
    constexpr ScoringMethod imps = ScoringMethod::kImps;
    constexpr ScoringMethod aggregate = ScoringMethod::kAggregate;
    struct Case {
        const char* typed;
        ScoringMethod scoring;
        const char* shown;
        const char* partner;  // the blank East-West box afterwards
        qint16 code;          // North-South's code on OK; 0: OK refused
    };
    const Case cases[] = {
        // At match points a sign alone is the average it stands for.
        {"+", mp, "+", "A-", 10152},
        {"-", mp, "-", "A+", 10150},
        {"a", mp, "a", "A", 10151},
        {"A+", mp, "A+", "A-", 10152},
        {"60%", mp, "60%", "40%", 10060},
        {"60 %", mp, "60 %", "40%", 10060},
        // A blank between digits leaves two numbers, as in the par and weight boxes.
        {"6 0%", mp, "6 0%", "", 0},
        {"1 2", mp, "1 2", "", 0},
        // Nothing typed is dropped to make another award: such a box leaves OK off.
        {"150%", mp, "150%", "", 0},
        {"100%", mp, "100%", "0%", 10100},
        {"-5", mp, "-5", "", 0},  // no negative award at pairs
        {"-5", imps, "-5", "", 25005},
        {"NX", mp, "NX", "", 0},
        {"5.5", mp, "5.5", "", 0},
        {"1e3", mp, "1e3", "", 0},
        {"w", mp, "w", "", 10153},
        {"12", mp, "12", "", 20012},
        {"4999", imps, "4999", "", 24999},
        {"5000", imps, "5000", "", 0},  // would read as a negative score
        {"10000", mp, "10000", "", 0},
        {"A5+", mp, "A5+", "", 0},
        // At aggregate the code's last digit carries the sign: only tens can be held.
        {"-50", aggregate, "-50", "", 20051},
        {"50", aggregate, "50", "", 20050},
        {"9990", aggregate, "9990", "", 29990},
        {"55", aggregate, "55", "", 0},  // would score as -50
        {"-55", aggregate, "-55", "", 0},
        {"5", aggregate, "5", "", 0},  // would score as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        event.result.SetScoring(c.scoring);
        AwardsEntry& a = Open();
        Clear(0);
        TypeInto(0, QString::fromLatin1(c.typed));
        EXPECT_EQ(BoxText(0), c.shown);
        EXPECT_EQ(BoxText(1), c.partner);
        EXPECT_EQ(a.okEnabled, c.code != 0);
        Clear(1);  // a blank box takes its partner's award
        EXPECT_EQ(a.OK(weighted), c.code != 0);
        if (c.code != 0) {
            EXPECT_EQ(a.Awards(1), c.code);
            EXPECT_EQ(a.Awards(2), c.code);
            if (ScoreKind(c.code) == kKindAssigned)  // scored as the number typed
                EXPECT_EQ(CodeToAwardedScore(event.competition, c.code), QString::fromLatin1(c.typed).toInt());
        }
    }
}

// The partner follows the finished text of the box typed, never a text half typed,
// and only until the director types in it.
TEST_F(Awards, ThePartnerFollowsTheFinishedTextUntilTypedIn)
{
    Open();
    Clear(0);
    TypeInto(0, "60%", false);
    EXPECT_EQ(BoxText(1), "");
    awards_->BoxCommitted(0);
    EXPECT_EQ(BoxText(1), "40%");
    TypeInto(0, "70%");
    EXPECT_EQ(BoxText(1), "30%");
    TypeInto(0, "12");  // an assigned score has no complement: the partner keeps its text
    EXPECT_EQ(BoxText(1), "30%");
    TypeInto(1, "45%");
    TypeInto(0, "80%");
    EXPECT_EQ(BoxText(1), "45%");
}

TEST_F(Awards, AnEmptiedNorthSouthBoxGreysOkWithItsReason)
{
    AwardsEntry& a = Open();
    ASSERT_TRUE(a.okEnabled);
    Clear(0);
    EXPECT_FALSE(a.okEnabled);
    EXPECT_EQ(a.okWhyNot, "Award for NS: No award typed");
    EXPECT_FALSE(a.OK(weighted));
    EXPECT_TRUE(weighted.seats.empty());
}

TEST_F(Awards, InAnIndividualEventNorthFillsSouthAlikeAndEastWithTheComplement)
{
    event.competition.SetFormat(true, false, 0, 0);
    AwardsEntry& a = Open("A", 5, 6);
    EXPECT_EQ(a.boxCount, 4);
    EXPECT_EQ(a.samePrompt, "To give E the same award as N, leave the E box blank");
    Clear(0);
    Paste(0, "60%");
    EXPECT_EQ(BoxText(2), "60%");
    EXPECT_EQ(BoxText(1), "40%");
    EXPECT_EQ(BoxText(3), "40%");
    Paste(1, "A-");
    EXPECT_EQ(BoxText(3), "A-");
    EXPECT_TRUE(a.OK(weighted));
    EXPECT_EQ(a.AwardsArray(), (std::array<qint16, 4>{10060, 10150, 10060, 10150}));
}

TEST_F(Awards, WeightedOpensTheSetOfTheSeatThatOwnsIt)
{
    AwardsEntry& a = Open();
    Clear(0);
    TypeInto(0, "W");
    Clear(1);
    weighted.accept = false;
    EXPECT_FALSE(a.OK(weighted));  // cancelled: the dialog stays
    EXPECT_EQ(weighted.seats, std::vector<int>{1});
    weighted.accept = true;
    EXPECT_TRUE(a.OK(weighted));
    EXPECT_EQ(a.Awards(1), 10153);
    EXPECT_EQ(a.Awards(2), 10153);  // shares seat 1's set, opens none of its own
    EXPECT_EQ(weighted.seats, (std::vector<int>{1, 1}));
}

// Over a stored line the boxes open as on a new line, and OK gives the same awards:
// a box the text leaves blank takes its partner's award, never the stored line's.
TEST_F(Awards, AStoredLineOpensAndStoresAsANewLine)
{
    const struct {
        const char* typed;
        const char* ns;
        const char* ew;
        qint16 nsAward;
        qint16 ewAward;
    } cases[] = {{"A", "A", "", 10151, 10151},
                 {"A+", "A+", "", 10152, 10152},
                 {"A70%", "70%", "", 10070, 10070},
                 {"A60%/40%", "60%", "40%", 10060, 10040},
                 {"A+A-", "A+", "A-", 10152, 10150}};
    for (const bool stored : {false, true}) {
        if (stored) {
            const std::array<qint16, 2> held{10060, 10171};
            ASSERT_EQ(Board(5).AddScore(3, 4, -102, "A60%", held, true, 0, 0, 0, QString()), 0);
        }
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.typed) + (stored ? " over a stored award" : " on a new line"));
            AwardsEntry& a = Open(QString::fromLatin1(k.typed));
            EXPECT_EQ(BoxText(0), k.ns);
            EXPECT_EQ(BoxText(1), k.ew);
            ASSERT_TRUE(a.OK(weighted));
            EXPECT_EQ(a.Awards(1), k.nsAward);
            EXPECT_EQ(a.Awards(2), k.ewAward);
        }
    }
}

TEST(AwardTexts, ComplementsAndBoxTexts)
{
    EXPECT_EQ(AwardComplement(10151), "A");
    EXPECT_EQ(AwardComplement(10152), "A-");
    EXPECT_EQ(AwardComplement(10150), "A+");
    EXPECT_EQ(AwardComplement(10035), "65%");
    EXPECT_EQ(AwardComplement(20035), "");
    EXPECT_EQ(AwardComplement(11000), "");
}

// ---- Weighted scores ----

class Weighted : public EntryFixture {
protected:
    WeightedScoresEditor& Open(std::array<qint16, 4> codes = {10153, 10154, 0, 0}, int seat = 1)
    {
        set.boardNo = 1;
        editor = std::make_unique<WeightedScoresEditor>(event.result, *event.scoreText);
        editor->Initialise(1, codes, seat, {3, 4, 0, 0}, set);
        return *editor;
    }
    void Type(const QString& text)
    {
        editor->editor.SetText(text);
        editor->editor.SetSelection(static_cast<int>(text.size()), 0);
        editor->EditorChanged();
    }
    QStringList Weights() const
    {
        QStringList weights;
        for (int row = 1; row < editor->RowCount(); ++row)
            weights << editor->Cell(row, 0);
        return weights;
    }

    cWeightedScores set;
    std::unique_ptr<WeightedScoresEditor> editor;
};

TEST_F(Weighted, ANewSetIsOneLineOfAHundredPercentWithoutAResult)
{
    WeightedScoresEditor& w = Open();
    EXPECT_EQ(w.caption, "Board 1 weighted scores");
    EXPECT_EQ(w.forWhom, "Scores for NS: 3");
    EXPECT_EQ(w.RowCount(), 2);
    EXPECT_EQ(w.Cell(0, 1), "Contract/Result");
    EXPECT_EQ(w.Cell(1, 0), "100%");
    EXPECT_EQ(w.Cell(1, 2), "");
    EXPECT_FALSE(w.okEnabled);
    EXPECT_TRUE(w.editorVisible);
    EXPECT_EQ(w.column, 1);

    Type("4SN=");
    EXPECT_EQ(w.Cell(1, 2), "420");
    EXPECT_TRUE(w.okEnabled);
    EXPECT_FALSE(w.editorPink);
    Type("4SX");
    EXPECT_TRUE(w.editorPink);
    EXPECT_EQ(w.Cell(1, 2), "");
    EXPECT_FALSE(w.okEnabled);
}

TEST_F(Weighted, AWeightSplitsTheLineAndTheRestFollow)
{
    WeightedScoresEditor& w = Open();
    Type("4SN=");
    EXPECT_TRUE(w.Key(Qt::Key_Left, true, false));
    ASSERT_EQ(w.column, 0);
    Type("60");
    EXPECT_TRUE(w.Key(Qt::Key_Return, false, true));
    EXPECT_EQ(Weights(), (QStringList{"60%", "40%"}));
    EXPECT_FALSE(w.okEnabled);
    EXPECT_EQ(w.row, 1);
    EXPECT_EQ(w.column, 1);

    // 60, 30, 10 with line 1 set to 80: 80 and 20.
    set.ClearArray();
    set.Line(1).Percent = 60;
    set.AddLine(30, "3NTN=", 400);
    set.AddLine(10, "4SN-1", -50);
    set.SetResult(1, "4SN=", 420);
    WeightedScoresEditor& again = Open();
    again.GoToCell(1, 0);
    Type("80");
    again.GoToCell(1, 1);
    EXPECT_EQ(Weights(), (QStringList{"80%", "20%"}));
}

// A weight keeps every key typed and is read whole when the editor leaves it: a text
// that is no weight the line can take stays pink with its reason and the line keeps
// its weight ("150" never becomes 15%, nor 85 on a line that may hold 20 become 8%).
TEST_F(Weighted, AWeightIsReadWholeWhenLeftOrRefused)
{
    const struct {
        const char* typed;
        const char* why;  // nullptr: taken
        QStringList weights;
    } cases[] = {
        {"60", nullptr, {"60%", "40%"}},
        {"60%", nullptr, {"60%", "40%"}},
        {" 75 %", nullptr, {"75%", "25%"}},
        {"150", "This line can take at most 100%", {"100%"}},
        {"1000%", "This line can take at most 100%", {"100%"}},
        {"2.5", "A weight is a whole percentage, eg 60%", {"100%"}},
        {"-5", "A weight is a whole percentage, eg 60%", {"100%"}},
        {"6O", "A weight is a whole percentage, eg 60%", {"100%"}},
        {"5%0", "A weight is a whole percentage, eg 60%", {"100%"}},
        {"5 0", "A weight is a whole percentage, eg 60%", {"100%"}},
        {"0%", "A weight is at least 1%", {"100%"}},
        {"", "A weight is a whole percentage, eg 60%", {"100%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        set.ClearArray();
        WeightedScoresEditor& w = Open();
        Type("4SN=");
        ASSERT_TRUE(w.Key(Qt::Key_Left, true, false));
        Type(QString::fromLatin1(c.typed));
        EXPECT_EQ(w.editor.Text(), c.typed);
        EXPECT_FALSE(w.editorPink);
        w.GoToCell(1, 1);
        EXPECT_EQ(Weights(), c.weights);
        EXPECT_EQ(w.editorPink, c.why != nullptr);
        EXPECT_EQ(w.editorTip, QString::fromLatin1(c.why ? c.why : ""));
        EXPECT_EQ(w.column, c.why ? 0 : 1);  // a refused weight keeps the editor where it is
        if (c.why) {
            EXPECT_EQ(w.editor.Text(), c.typed);
            EXPECT_FALSE(w.OK());
        }
    }
    // The second of two lines may hold at most what the first leaves.
    set.ClearArray();
    set.Line(1).Percent = 80;
    set.AddLine(20, "3NTN=", 400);
    set.SetResult(1, "4SN=", 420);
    WeightedScoresEditor& two = Open();
    two.GoToCell(2, 0);
    Type("85");
    two.GoToCell(2, 1);
    EXPECT_EQ(two.editorTip, "This line can take at most 20%");
    EXPECT_EQ(Weights(), (QStringList{"80%", "20%"}));
}

TEST_F(Weighted, EnterOnTheLastCompleteLineIsOkAndCancelKeepsTheSet)
{
    WeightedScoresEditor& w = Open({10153, 10153, 0, 0});
    EXPECT_EQ(w.forWhom, "Scores for both sides");
    Type("4SN=");
    EXPECT_TRUE(w.Key(Qt::Key_Return, false, true));
    EXPECT_TRUE(w.closing);
    EXPECT_FALSE(w.Cancelled);
    EXPECT_EQ(set.ResultString(1), "4SN=");

    // A weight that splits the line leaves one without a result: not taken.
    set.ClearArray();
    WeightedScoresEditor& again = Open();
    Type("4SN=");
    again.GoToCell(1, 0);
    Type("60");
    EXPECT_FALSE(again.OK());
    EXPECT_TRUE(again.Cancelled);
    EXPECT_EQ(set.LineCount(), 1);
    EXPECT_EQ(set.ResultString(1), "");
}

}  // namespace
}  // namespace qm
