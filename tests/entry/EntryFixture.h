#pragma once
// A result entry controller over a real event (competition, results container and
// boards) of a test context, hearing what it tells the event notifier, with fakes of
// the window's controls.

#include "program/entry/EntryController.h"
#include "program/foundation/EventNotifier.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/Board.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace qm {

// What entry told the program's event notifier, in order.
struct HeardNotifier {
    explicit HeardNotifier(EventNotifier& notifier)
    {
        QObject::connect(&notifier, &EventNotifier::entryFinished, [this] { calls << "entryFinished"; });
        QObject::connect(&notifier, &EventNotifier::scoringWanted, [this] { calls << "scoringWanted"; });
        QObject::connect(&notifier, &EventNotifier::resultsChanged, [this] { calls << "resultsChanged"; });
    }
    QStringList calls;
};

struct FakeEntryView : EntryView {
    bool visible = true;
    int boardBoxFocus = 0;
    int calculatorOpened = 0;
    QString calculatorText;
    int calculatorBoard = 0;
    bool hidden = false;
    bool Visible() const override { return visible; }
    void FocusEditor() override {}
    void FocusBoardBox() override { ++boardBoxFocus; }
    void OpenScoreCalculator(EditBox& editor, qint16& board) override
    {
        ++calculatorOpened;
        calculatorText = editor.Text();
        calculatorBoard = board;
    }
    void HideWindow() override { hidden = true; }
};

struct ScriptedAwards : AwardsDialog {
    bool cancel = true;
    int asked = 0;
    std::array<qint16, 4> give{};
    bool AskAwards(int, const QString&, int, int, int, int, cScoreLine&, std::array<qint16, 4>& codes) override
    {
        ++asked;
        codes = give;
        return !cancel;
    }
};

class EntryFixture : public ::testing::Test {
protected:
    EntryFixture() : program(*t.app), event(program.NewEvent()) {}

    EntryServices Services()
    {
        EntryServices s;
        s.competition = &event.competition;
        s.result = &event.result;
        s.env = &event.env;
        s.scoreText = event.scoreText.get();
        s.registry = &program.registry;
        s.beeper = &t.beeper;
        s.notifier = &program.notifier;
        s.view = &view;
        s.awards = &awards;
        return s;
    }
    // Opens entry as the data-entry command does.
    EntryController& Open()
    {
        entry = std::make_unique<EntryController>(Services());
        entry->Load();
        entry->Initialise(0);
        entry->FirstIncompleteBoard(true);
        return *entry;
    }
    cBoard& Board(int board, int box = 0, int session = 1)
    {
        return NewBoardIn(*event.env.results, board, box, session);
    }
    void Store(int board, int ns, int ew, int score, const QString& contract = QString(), int box = 0)
    {
        ASSERT_EQ(
            Board(board, box).AddScore(ns, ew, static_cast<qint16>(score), contract, {}, true, 0, 0, 0, QString()), 0);
    }
    // Board 1 after the director's keyboard scenario: three lines, line 2 corrected,
    // the board list refreshed after each of the four stores and one rescore at Done.
    void ExpectTheDirectorsThreeLines()
    {
        cBoard& board = Board(1);
        ASSERT_EQ(board.ScoreLines(), 3);
        const int expected[3][3] = {{1, 2, 420}, {3, 4, 400}, {5, 6, -420}};
        const QStringList contracts = {"4S= N", "3NT= S", "4S= E"};
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(board.NSPair(i), expected[i - 1][0]);
            EXPECT_EQ(board.EWPair(i), expected[i - 1][1]);
            EXPECT_EQ(board.NSScore(i), expected[i - 1][2]);
            EXPECT_EQ(board.ContractInformation(i), contracts[i - 1]);
        }
        EXPECT_EQ(heard.calls.count("resultsChanged"), 4);
        EXPECT_EQ(heard.calls.count("scoringWanted"), 1);
    }
    // Types into the open editor as the window does: the text, then the change.
    void Type(const QString& text)
    {
        entry->editor.SetText(text);
        entry->editor.SetSelection(static_cast<int>(text.size()), 0);
        entry->EditorTextChanged();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, EntryFocus focus = EntryFocus::Editor)
    {
        entry->KeyDown(key, modifiers, focus);
        entry->KeyUp(key, modifiers, focus);
    }
    void TypeEnter(const QString& text)
    {
        Type(text);
        Key(Qt::Key_Return);
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int column = 0; column < entry->grid.ColumnCount(); ++column)
            cells << entry->grid.CellText(row, column);
        return cells;
    }
    // "ns v ew" of each line of the list, "*" after a stored one.
    QStringList Shown() const
    {
        QStringList shown;
        for (const cResultEntryData& line : entry->Lines)
            if (line.LineType() != 2)
                shown << line.OriginalNS + " v " + line.OriginalEW + (line.LineType() == 0 ? "*" : "");
        return shown;
    }

    TestContext t;
    ProgramContext program;
    EventModel& event;
    HeardNotifier heard{program.notifier};
    FakeEntryView view;
    ScriptedAwards awards;
    std::unique_ptr<EntryController> entry;
};

}  // namespace qm
