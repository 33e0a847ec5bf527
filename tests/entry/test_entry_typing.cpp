// Results typed key by key into the real entry window, on every road a result can
// be typed (contracts, digits only, signed scores, awards): each text of a generated
// table, and each of its one-key typos, is either stored as the entry grammar reads
// it (EntryGrammar.h, written from the rules, not from the program's filters) or
// refused with the text still in the cell. A sample runs with the entry tests; the
// whole table is the long test test_entry_typing_whole.
#include "EntryGrammar.h"
#include "EntryWindowFixture.h"

#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/PercentagesWindow.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/scoring/ScoreLine.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

struct TypedCase {
    const char* road;
    bool digitsOnly;
    QString keys;
};

// Keys a typo may add: the grammar's own, a few it does not know, lower case.
const QString kTypoKeys = QStringLiteral("0123456789CDHSNTEWXR*=+-/%A.PQxsn");

// The text with one key inserted, deleted, doubled or swapped with the next; n picks
// the place and the key.
QString Typo(const QString& text, int kind, int n)
{
    QString typo = text;
    const qsizetype at = n % (text.size() + (kind == 0 ? 1 : 0));
    switch (kind) {
    case 0:
        typo.insert(at, kTypoKeys.at(n % kTypoKeys.size()));
        break;
    case 1:
        typo.remove(at, 1);
        break;
    case 2:
        typo.insert(at, text.at(at));
        break;
    default:
        if (text.size() >= 2) {
            const qsizetype i = std::min<qsizetype>(at, text.size() - 2);
            std::swap(typo[i], typo[i + 1]);
        }
        break;
    }
    return typo;
}

void AddWithTypos(std::vector<TypedCase>& cases, const char* road, bool digitsOnly, const QString& text, int seed)
{
    cases.push_back({road, digitsOnly, text});
    for (int kind = 0; kind < 4; ++kind) {
        const QString typo = Typo(text, kind, seed * 7 + kind * 3);
        if (!typo.isEmpty() && typo != text)
            cases.push_back({road, digitsOnly, typo});
    }
}

std::vector<QString> ContractTexts()
{
    std::vector<QString> texts;
    int n = 0;
    for (int level = 1; level <= 7; ++level)
        for (const char* strain : {"C", "D", "H", "S", "NT"})
            for (const char* doubling : {"", "*", "**", "X", "XX"})
                for (const char* declarer : {"N", "S", "E", "W"}) {
                    const int needed = level + 6;
                    QStringList results{QStringLiteral("="), QStringLiteral("-1"),
                                        QStringLiteral("-") + QString::number(needed),
                                        QString::number(needed - 1 - n % 3)};
                    if (needed < 13)
                        results << QStringLiteral("+1") << QStringLiteral("+") + QString::number(13 - needed);
                    for (const QString& result : results) {
                        QString text = QString::number(level) + QLatin1String(strain) + QLatin1String(doubling);
                        // The declarer before the result, or after it ("4S=N").
                        text += n % 2 == 0 ? QLatin1String(declarer) + result : result + QLatin1String(declarer);
                        texts.push_back(n % 5 == 0 ? text.toLower() : text);
                        ++n;
                    }
                }
    return texts;
}

std::vector<QString> NumericCodes()
{
    std::vector<QString> codes;
    int n = 0;
    for (int level = 1; level <= 7; ++level)
        for (int strain = 1; strain <= 5; ++strain)
            for (const char* doubling : {"", "7", "9"})
                for (int declarer : {2, 4, 6, 8}) {
                    const QString contract = QString::number(level) + QString::number(strain) + QLatin1String(doubling)
                                             + QString::number(declarer);
                    for (int tricks : {level + 6, n % 14})
                        codes.push_back(contract + QString::number(tricks));
                    ++n;
                }
    return codes;
}

const QStringList kAwards = {"A",        "A+",   "A-",      "A+/A-", "A-/A+",   "A+A-", "A/A",
                             "A60%/40%", "A60%", "A5%/95%", "A50%A", "A0%/99%", ".",    "a+",
                             "a-/a+",    "A99%", "A+/60%",  "A/40%", "A6",      "A60%/"};

// Texts the entry once stored as another result, key by key.
const QStringList kFoundWrong = {"71814", "21471", "21479",    "328100", "3281000", "8000",  "+8000", "-8000", "+7601",
                                 "A6",    "A60%",  "A60%/40%", "A50%A",  "4SNX*-1", "4SN=1", "4SNE=", "SN=",   "4Q"};

std::vector<TypedCase> EveryCase()
{
    std::vector<TypedCase> cases;
    int seed = 0;
    for (const QString& text : ContractTexts())
        AddWithTypos(cases, "contracts", false, text, seed++);
    for (const QString& code : NumericCodes())
        AddWithTypos(cases, "digits only", true, code, seed++);
    for (const int score : grammar::ScoresOfTheTable()) {
        AddWithTypos(cases, "digits only", true, QString::number(score), seed++);
        for (const char* sign : {"", "+", "-"})
            AddWithTypos(cases, "signed scores", false, QLatin1String(sign) + QString::number(score), seed++);
    }
    for (const QString& award : kAwards)
        AddWithTypos(cases, "awards", false, award, seed++);
    for (int p = 0; p <= 99; p += 7)
        AddWithTypos(cases, "awards", false, QStringLiteral("A%1%/%2%").arg(p).arg(99 - p), seed++);
    for (const QString& text : kFoundWrong) {
        cases.push_back({"found", false, text});
        cases.push_back({"found, digits only", true, text});
    }
    return cases;
}

// One case in every stride, and every text once stored as another result.
std::vector<TypedCase> Sample(const std::vector<TypedCase>& all, size_t stride)
{
    std::vector<TypedCase> sample;
    for (size_t i = 0; i < all.size(); ++i)
        if (i % stride == 0 || QLatin1String(all[i].road).startsWith(QLatin1String("found")))
            sample.push_back(all[i]);
    return sample;
}

class TypingKeyByKey : public EntryWindowFixture {
protected:
    void OpenWindow()
    {
        OpenWithItsDialogs();
        t.dialogs.on<frmPercentages>("frmPercentages", [this](frmPercentages& d) {
            ++dialogsRun;
            presets = d.entry().AwardsArray();
            (d.OK->isEnabled() ? d.OK : d.Cancel)->click();
            return d.result();
        });
    }
    void Keys(const QString& keys)
    {
        for (const QChar ch : keys)
            QTest::keyClick(window->inputBox(), ch.toLatin1());
    }
    void Line(const QString& keys)
    {
        Keys(keys);
        QTest::keyClick(window->inputBox(), Qt::Key_Return);
    }
    cBoard* Board(int board) const { return BoardIn(*event.env.results, board, 0, 1, false); }

    // Types pairs 3 and 4 and the result key by key on an empty board, then holds
    // what the board stores to the grammar's reading.
    void TypeAndCheck(const TypedCase& c, int boardNo)
    {
        SCOPED_TRACE(std::string(c.road) + " \"" + c.keys.toStdString() + "\" board " + std::to_string(boardNo));
        SetTypeOptions(program.registry, event.result.CurrentCompType(), kPureNumericResults,
                       c.digitsOnly ? kPureNumericResults : 0);
        EntryController& e = window->controller();
        if (cBoard* board = Board(boardNo))
            while (board->ScoreLines() > 0)
                board->DeleteScore(1);
        e.SetBoardNo(boardNo, true);
        window->Sync();
        ASSERT_EQ(e.EditColumn, e.columns.NSCol);
        Line(QStringLiteral("3"));
        Line(QStringLiteral("4"));
        ASSERT_EQ(e.EditColumn, e.columns.ResultCol);
        dialogsRun = 0;
        Line(c.keys);

        const grammar::Reading expected = grammar::Read(c.keys, c.digitsOnly, boardNo);
        cBoard* board = Board(boardNo);
        const int lines = board ? board->ScoreLines() : 0;
        switch (expected.kind) {
        case grammar::Kind::Refused:
            EXPECT_EQ(lines, 0);
            EXPECT_EQ(dialogsRun, 0);
            EXPECT_EQ(window->inputBox()->text(), c.keys) << "the cell as typed";
            EXPECT_TRUE(e.editorPink);
            EXPECT_TRUE(window->errorMessage()->text().startsWith("Illegal or incomplete result: "))
                << window->errorMessage()->text().toStdString();
            // The director takes the typing back before the next board, which would
            // otherwise ask about it.
            QTest::keyClick(window->inputBox(), Qt::Key_Escape);
            break;
        case grammar::Kind::Score:
            ASSERT_EQ(lines, 1) << window->errorMessage()->text().toStdString();
            // The board keeps a round not played ("X") as a board not played.
            if (expected.score == nsscore::kNotPlayedToo)
                EXPECT_EQ(board->NSScore(1), nsscore::kNotPlayed);
            else
                EXPECT_EQ(board->NSScore(1), expected.score);
            EXPECT_EQ(board->ContractInformation(1), expected.description);
            break;
        case grammar::Kind::Award:
            ASSERT_EQ(dialogsRun, 1) << window->errorMessage()->text().toStdString();
            EXPECT_EQ(presets[0], expected.awards[0]);
            EXPECT_EQ(presets[1], expected.awards[1]);
            if (expected.awards[0] == 0) {
                EXPECT_EQ(lines, 0) << "nothing to accept";
                // The line stays, unstored, until the director takes it back.
                QTest::keyClick(window->inputBox(), Qt::Key_Escape, Qt::ShiftModifier);
                break;
            }
            ASSERT_EQ(lines, 1);
            EXPECT_EQ(board->NSScore(1), nsscore::kAwarded);
            EXPECT_EQ(board->ScoreLine(1)->Award(1), expected.awards[0]);
            // A blank East-West box takes North-South's award.
            EXPECT_EQ(board->ScoreLine(1)->Award(2), expected.awards[1] ? expected.awards[1] : expected.awards[0]);
            break;
        }
    }
    void TypeEach(const std::vector<TypedCase>& cases)
    {
        OpenWindow();
        int n = 0;
        for (const TypedCase& c : cases) {
            // Boards 1 to 4: nobody, North-South, East-West and both vulnerable.
            TypeAndCheck(c, 1 + n++ % 4);
            if (HasFatalFailure())
                return;
        }
    }

    int dialogsRun = 0;
    std::array<qint16, 4> presets{};
};

TEST(EntryGrammar, ScoresTheTableAsTheLawsDo)
{
    using grammar::DeclarerScore;
    EXPECT_EQ(DeclarerScore(4, 3, 0, 10, false), 420);
    EXPECT_EQ(DeclarerScore(3, 4, 0, 10, true), 630);
    EXPECT_EQ(DeclarerScore(6, 4, 0, 12, true), 1440);
    EXPECT_EQ(DeclarerScore(7, 4, 2, 0, true), -7600);
    EXPECT_EQ(DeclarerScore(1, 0, 1, 8, false), 240);
    EXPECT_EQ(DeclarerScore(2, 2, 1, 6, false), -300);
    EXPECT_EQ(DeclarerScore(3, 3, 2, 9, true), 960);
    EXPECT_EQ(grammar::ScoresOfTheTable().size(), ContractScores().size());
    EXPECT_EQ(*grammar::ScoresOfTheTable().rbegin(), 7600);
}

TEST_F(TypingKeyByKey, ASampleOfEveryRoadIsStoredAsItReadsOrRefused)
{
    const std::vector<TypedCase> all = EveryCase();
    const std::vector<TypedCase> sample = Sample(all, 401);
    TypeEach(sample);
}

// The whole table: the long test test_entry_typing_whole runs it.
TEST_F(TypingKeyByKey, DISABLED_EveryTextAndTypoIsStoredAsItReadsOrRefused)
{
    TypeEach(EveryCase());
}

}  // namespace
}  // namespace qm
