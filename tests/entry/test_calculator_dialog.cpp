// The Score Calculator dialog on the offscreen platform: presets from a result
// cell, scoring into the cell, the single keys and the board-number box.
#include "program/entry/ScoreText.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/foundation/TextFilters.h"
#include "tests/support/OneKeyTypos.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm {
namespace {

// Which buttons of a group are selected: 0-based indexes joined, "" for none.
template <size_t N>
QString Selected(const std::array<QRadioButton*, N>& buttons, size_t first = 0)
{
    QString indexes;
    for (size_t i = first; i < N; ++i) {
        if (buttons[i]->isChecked())
            indexes += QString::number(i);
    }
    return indexes;
}

class CalculatorDialog : public ::testing::Test {
protected:
    ScoreTextParser parser;
    ScriptedDialogRunner dialogs;
    ScoreCalculatorHost host{dialogs, parser};

    // Opens the calculator on a cell holding text for board; handler plays the
    // director's part while it is shown.
    bool OpenOn(PlainEditBox& cell, qint16 board, const std::function<void(ScoreCalculator&)>& handler)
    {
        dialogs.on(QStringLiteral("ScoreCalculator"), [handler](QDialog& d) {
            handler(static_cast<ScoreCalculator&>(d));
            return d.result();
        });
        return host.SetTextboxFromDialog(cell, board, nullptr);
    }
};

TEST_F(CalculatorDialog, PresetFromACellAndClosedWithoutAScore)
{
    PlainEditBox cell(QStringLiteral("2D*W+1"));
    EXPECT_FALSE(OpenOn(cell, 1, [&](ScoreCalculator& calc) {
        EXPECT_EQ(calc.windowTitle(), QStringLiteral("Score Calculator"));
        EXPECT_EQ(Selected(calc.Level, 1), QStringLiteral("2"));
        EXPECT_EQ(Selected(calc.Suit), QStringLiteral("1"));
        EXPECT_TRUE(calc.Doubled->isChecked());
        EXPECT_FALSE(calc.Redoubled->isChecked());
        EXPECT_EQ(Selected(calc.By), QStringLiteral("3"));
        EXPECT_EQ(calc.Outcome->text(), QStringLiteral("+1"));
        EXPECT_TRUE(calc.LoveAll->isChecked());
        EXPECT_EQ(calc.BoardNoDisplay->text(), QStringLiteral("1"));
        calc.close();
    }));
    EXPECT_EQ(cell.text, QStringLiteral("2D*W+1"));
    EXPECT_EQ(host.Window(), nullptr);  // closing unloads it

    // The next use starts from scratch: no button selected.
    PlainEditBox empty;
    OpenOn(empty, 1, [](ScoreCalculator& calc) {
        EXPECT_EQ(Selected(calc.Level, 1), QString());
        EXPECT_EQ(Selected(calc.Suit), QString());
        EXPECT_EQ(Selected(calc.By), QString());
        calc.reject();
    });
}

TEST_F(CalculatorDialog, ScoreWritesTheStandardFormIntoTheCell)
{
    PlainEditBox cell(QStringLiteral("4s n ="));
    EXPECT_TRUE(OpenOn(cell, 2, [](ScoreCalculator& calc) {
        EXPECT_TRUE(calc.NSVul->isChecked());  // board 2
        calc.ScoreIt->click();
    }));
    EXPECT_EQ(cell.text, QStringLiteral("4S= N"));
    ASSERT_NE(host.Window(), nullptr);  // hidden, not unloaded
    EXPECT_EQ(host.Window()->FinalNSScore, 620);
    EXPECT_EQ(host.Window()->ScoreBox->text(), QStringLiteral("NS Score: 620"));
    EXPECT_FALSE(host.Window()->HideWhenScoreClicked);

    // Buttons a preset does not reach keep their state: P keeps the spades.
    PlainEditBox passed(QStringLiteral("P"));
    EXPECT_FALSE(OpenOn(passed, 1, [](ScoreCalculator& calc) {
        EXPECT_EQ(Selected(calc.Level, 1), QString());
        EXPECT_EQ(Selected(calc.Suit), QStringLiteral("3"));
        EXPECT_FALSE(calc.Doubled->isChecked());
        EXPECT_FALSE(calc.Redoubled->isChecked());
        EXPECT_EQ(Selected(calc.By), QString());
        EXPECT_EQ(calc.Outcome->text(), QString());
        // No level: the message, and the dialog stays for the director.
        calc.ScoreIt->click();
        EXPECT_EQ(calc.ScoreBox->text(), QStringLiteral("Level not specified"));
        EXPECT_TRUE(calc.HideWhenScoreClicked);
        EXPECT_NE(calc.result(), QDialog::Accepted);
        calc.close();
    }));
    EXPECT_EQ(passed.text, QStringLiteral("P"));
}

TEST_F(CalculatorDialog, PresetsThatStopShort)
{
    struct Case {
        const char* cell;
        const char* level;
        const char* suit;
        bool doubled;
        const char* declarer;
        const char* outcome;
    };
    const Case cases[] = {{"4S*", "4", "3", true, "", ""},
                          {"3NT-10E", "3", "4", false, "2", "-10"},
                          {"3NT=S0", "3", "4", false, "", "="}};
    for (const Case& c : cases) {
        PlainEditBox cell(QString::fromLatin1(c.cell));
        OpenOn(cell, 1, [&](ScoreCalculator& calc) {
            EXPECT_EQ(Selected(calc.Level, 1), QString::fromLatin1(c.level)) << c.cell;
            EXPECT_EQ(Selected(calc.Suit), QString::fromLatin1(c.suit)) << c.cell;
            EXPECT_EQ(calc.Doubled->isChecked(), c.doubled) << c.cell;
            EXPECT_EQ(Selected(calc.By), QString::fromLatin1(c.declarer)) << c.cell;
            EXPECT_EQ(calc.Outcome->text(), QString::fromLatin1(c.outcome)) << c.cell;
            calc.close();
        });
    }
}

TEST_F(CalculatorDialog, RefusedResultSelectsTheResultBox)
{
    ScoreCalculator& calc = host.ShowFreeStanding(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    calc.PresetFrom(QStringLiteral("1C=N"));
    calc.Outcome->setText(QStringLiteral("14"));
    calc.ScoreIt->click();
    EXPECT_EQ(calc.ScoreBox->text(), QStringLiteral("Illegal or impossible result."));
    EXPECT_EQ(calc.Outcome->selectedText(), QStringLiteral("14"));

    // An empty result scores as just made and shows "=".
    calc.Outcome->clear();
    calc.ScoreIt->click();
    EXPECT_EQ(calc.Outcome->text(), QStringLiteral("="));
    EXPECT_EQ(calc.ContractAndResult, QStringLiteral("1C= N"));
    EXPECT_TRUE(calc.isVisible());  // free-standing: stays open after scoring
}

TEST_F(CalculatorDialog, FreeStandingShowsTheLastBoardParsed)
{
    parser.ParseScore(3, QStringLiteral("4SN="));
    ScoreCalculator& calc = host.ShowFreeStanding(nullptr);
    EXPECT_TRUE(calc.EWVul->isChecked());  // board 3
    EXPECT_FALSE(calc.HideWhenScoreClicked);
    calc.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.Window(), nullptr);
}

// The result box keeps every key typed and is read whole when the contract is scored:
// "=", a sign and the over- or undertricks, or the tricks made; anything else is
// refused as it stands, never cut to a sign or an "=" and scored as just made.
TEST_F(CalculatorDialog, TheResultBoxIsReadWholeOrRefused)
{
    ScoreCalculator& calc = host.ShowFreeStanding(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    const struct {
        const char* typed;
        const char* scored;  // nullptr: refused
    } cases[] = {
        {"=", "4S= N"},     {"+1", "4S+1 N"}, {"-2", "4S-2 N"}, {"9", "4S-1 N"}, {"10", "4S= N"},  {" - 1", "4S-1 N"},
        {"-1x2+", nullptr}, {"=5", nullptr},  {"+", nullptr},   {"-", nullptr},  {"9.5", nullptr}, {"+1-", nullptr},
        {"1e1", nullptr},   {"14", nullptr},  {"-11", nullptr}, {"==", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        calc.PresetFrom(QStringLiteral("4SN="));
        calc.Outcome->clear();
        calc.Outcome->setFocus();
        QTest::keyClicks(calc.Outcome, QString::fromLatin1(c.typed));
        EXPECT_EQ(calc.Outcome->text(), QString::fromLatin1(c.typed));
        calc.ContractAndResult.clear();
        calc.ScoreIt->click();
        if (c.scored) {
            EXPECT_EQ(calc.ContractAndResult, QString::fromLatin1(c.scored));
        } else {
            EXPECT_EQ(calc.ScoreBox->text(), QStringLiteral("Illegal or impossible result."));
            EXPECT_EQ(calc.Outcome->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(calc.ContractAndResult, QString());
        }
    }
}

// The result box read again for the test: four spades by North (ten tricks needed)
// with "=", a sign and one or two digits, or one or two digits of tricks, blanks
// aside; the contract as the calculator writes it, or "" when the text is none. A
// blank between two digits leaves two numbers ("1 3"), neither 1 nor 13.
QString FourSpadesAsRead(const QString& typed)
{
    if (typed.contains(QRegularExpression(QStringLiteral("[0-9] +[0-9]"))))
        return {};
    QString t = typed;
    t.remove(QLatin1Char(' '));
    int tricks = 10;
    if (t != QStringLiteral("=")) {
        const QChar sign = t.isEmpty() ? QChar() : t.at(0);
        const bool signed_ = sign == QLatin1Char('+') || sign == QLatin1Char('-');
        const QString digits = signed_ ? t.mid(1) : t;
        if (digits.isEmpty() || digits.size() > 2)
            return {};
        for (const QChar c : digits)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        const int n = digits.toInt();
        tricks = !signed_ ? n : sign == QLatin1Char('+') ? 10 + n : 10 - n;
    }
    if (tricks < 0 || tricks > 13)
        return {};
    const int over = tricks - 10;
    return QStringLiteral("4S")
           + (over == 0 ? QStringLiteral("=") : (over > 0 ? QStringLiteral("+") : QString()) + QString::number(over))
           + QStringLiteral(" N");
}

// Every one-key typo of a good result, typed key by key into the box, is scored as it
// reads or refused, never as another result.
TEST_F(CalculatorDialog, EveryOneKeyTypoOfAResultIsScoredAsItReadsOrRefused)
{
    ScoreCalculator& calc = host.ShowFreeStanding(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    for (const char* good : {"=", "+1", "-2", "9", "13"}) {
        for (const QString& typed : OneKeyTypos(QString::fromLatin1(good), QStringLiteral("0139+-= x."))) {
            if (typed.trimmed().isEmpty())
                continue;  // an empty box is just made, as the calculator's own rule
            SCOPED_TRACE(typed.toStdString());
            calc.PresetFrom(QStringLiteral("4SN="));
            calc.Outcome->clear();
            QTest::keyClicks(calc.Outcome, typed);
            ASSERT_EQ(calc.Outcome->text(), typed);
            calc.ContractAndResult.clear();
            calc.ScoreIt->click();
            EXPECT_EQ(calc.ContractAndResult, FourSpadesAsRead(typed));
        }
    }
}

class CalculatorKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    }
    ScoreCalculator calc;
};

TEST_F(CalculatorKeys, LettersPickDenominationAndDeclarer)
{
    QTest::keyClick(&calc, Qt::Key_T);
    EXPECT_EQ(Selected(calc.Suit), QStringLiteral("4"));
    QTest::keyClick(&calc, Qt::Key_S);  // the declarer South, never spades
    EXPECT_EQ(Selected(calc.By), QStringLiteral("1"));
    EXPECT_EQ(Selected(calc.Suit), QStringLiteral("4"));
    QTest::keyClick(&calc, Qt::Key_H);
    QTest::keyClick(&calc, Qt::Key_W);
    EXPECT_EQ(Selected(calc.Suit), QStringLiteral("2"));
    EXPECT_EQ(Selected(calc.By), QStringLiteral("3"));
    QTest::keyClick(&calc, Qt::Key_4, Qt::AltModifier);
    EXPECT_EQ(Selected(calc.Level, 1), QStringLiteral("4"));
    QTest::keyClick(&calc, Qt::Key_4);  // without Alt a digit picks nothing
    EXPECT_EQ(Selected(calc.Level, 1), QStringLiteral("4"));
}

TEST_F(CalculatorKeys, StarStepsTheDoublingRoundAndSignsStartTheResult)
{
    const std::pair<bool, bool> steps[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& [doubled, redoubled] : steps) {
        QTest::keyClick(&calc, Qt::Key_Asterisk);
        EXPECT_EQ(calc.Doubled->isChecked(), doubled);
        EXPECT_EQ(calc.Redoubled->isChecked(), redoubled);
    }
    // A release that a button passes on to the dialog still counts once.
    QTest::keyClick(calc.By[0], Qt::Key_Asterisk);
    EXPECT_TRUE(calc.Doubled->isChecked());
    EXPECT_FALSE(calc.Redoubled->isChecked());

    // A sign typed into the result box is part of its text; pressed anywhere else in
    // the dialog it starts the result afresh.
    calc.Outcome->setText(QStringLiteral("9"));
    QTest::keyClick(calc.Outcome, Qt::Key_Minus);
    EXPECT_EQ(calc.Outcome->text(), QStringLiteral("9-"));
    QTest::keyClick(calc.By[0], Qt::Key_Minus);
    EXPECT_EQ(calc.Outcome->text(), QStringLiteral("-"));
    EXPECT_EQ(calc.Outcome->cursorPosition(), 1);
    QTest::keyClick(&calc, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(calc.Outcome->text(), QStringLiteral("+"));
    EXPECT_TRUE(calc.Outcome->hasFocus());
    QTest::keyClick(&calc, Qt::Key_Equal);
    EXPECT_EQ(calc.Outcome->text(), QStringLiteral("="));
}

TEST_F(CalculatorKeys, BoardNumberSteersTheVulnerability)
{
    EXPECT_EQ(calc.BoardNoPrompt->text(), QStringLiteral("Press b to change board number:"));
    EXPECT_FALSE(calc.BoardNoDisplay->isEnabled());

    QTest::keyClick(&calc, Qt::Key_B);
    EXPECT_EQ(calc.BoardNoPrompt->text(), QStringLiteral("Any non numeric ends changing board number:"));
    EXPECT_TRUE(calc.BoardNoDisplay->isEnabled());
    EXPECT_TRUE(calc.BoardNoDisplay->hasFocus());

    QTest::keyClicks(calc.BoardNoDisplay, QStringLiteral("2"));
    EXPECT_TRUE(calc.NSVul->isChecked());
    EXPECT_TRUE(calc.EditingBoardNumber());  // digits go on editing

    // A key other than a digit is a command, never typed into the box.
    QTest::keyClick(calc.BoardNoDisplay, Qt::Key_B);
    EXPECT_EQ(calc.BoardNoPrompt->text(), QStringLiteral("Press b to change board number:"));
    EXPECT_FALSE(calc.BoardNoDisplay->isEnabled());
    EXPECT_EQ(calc.BoardNoDisplay->text(), QStringLiteral("2"));

    // Any other key ends the editing as well, and still does its own work.
    QTest::keyClick(&calc, Qt::Key_B);
    QTest::keyClick(calc.BoardNoDisplay, Qt::Key_N);
    EXPECT_FALSE(calc.EditingBoardNumber());
    EXPECT_EQ(Selected(calc.By), QStringLiteral("0"));

    // So does leaving the box.
    QTest::keyClick(&calc, Qt::Key_B);
    ASSERT_TRUE(calc.EditingBoardNumber());
    calc.Outcome->setFocus();
    EXPECT_FALSE(calc.EditingBoardNumber());
    EXPECT_FALSE(calc.BoardNoDisplay->isEnabled());
    EXPECT_EQ(calc.BoardNoPrompt->text(), QStringLiteral("Press b to change board number:"));
}

}  // namespace
}  // namespace qm
