// The players' national numbers window opened from the main window's Tools menu: the
// number box moving with Enter and Up, Escape keeping it open, the Yes/No list chosen
// by key, OK writing the numbers and flags back, and a right click's look-up; numbers
// typed down the column by keys, and seeded sequences of keys and clicks held to a
// model of what the cells hold and where the editor is.
#include "tests/mainwindow/MainFixture.h"

#include "platform/ui/DialogRunner.h"
#include "program/exports/windows/PlayerEBUNosWindow.h"
#include "program/names/windows/GetEBUNoWindow.h"
#include "tests/support/KeySteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

class PlayerNumbersWindowTest : public ::testing::Test {
protected:
    PlayerNumbersWindowTest() { t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0))); }
    ~PlayerNumbersWindowTest() override { t.prompter.verifyDone(); }

    // Pairs 1 and 2 played, named, without numbers.
    void Pairs()
    {
        for (int n = 1; n <= 2; ++n) {
            CompetitorPtr c = program.Event().result.MakeSureCompetitorExists(n, false);
            c->SetPole(1, 1);
            c->Player1Name = QStringLiteral("Ann Lee%1").arg(n);
            c->Player2Name = QStringLiteral("Bob Ray%1").arg(n);
        }
    }
    CompetitorPtr Pair(int n) { return program.Event().result.MakeSureCompetitorExists(n, false); }
    void Open(std::function<int(QDialog&)> handler)
    {
        t.dialogs.on(QStringLiteral("frmPlayerEBUNos"), std::move(handler));
        window.action(QStringLiteral("mnuCheckEBU"))->trigger();
        ASSERT_FALSE(t.dialogs.runs().empty());
    }
    // The open editor of that name (a closed one waits to be deleted).
    template <class Editor>
    static Editor* Open(QDialog& d, const char* name)
    {
        for (Editor* editor : d.findChildren<Editor*>(QString::fromLatin1(name)))
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    static QLineEdit* InputBox(QDialog& d) { return Open<QLineEdit>(d, "InputBox"); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(PlayerNumbersWindowTest, TheNumberBoxMovesWithEnterAndUpAndOKStoresNumbersAndRates)
{
    ASSERT_TRUE(window.StartUp({}));
    Pairs();
    program.Event().competition.IsRateable = true;
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    Open([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Players' EBU membership nos.");
        d.show();
        auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
        EXPECT_EQ(grid->horizontalHeaderItem(grid->columnCount() - 1)->text(), "Rate");
        const int number = grid->columnCount() - 2;
        EXPECT_EQ(grid->horizontalHeaderItem(number)->text(), "EBU Number");
        grid->setCurrentCell(0, number);
        QLineEdit* box = InputBox(d);
        EXPECT_NE(box, nullptr);
        if (!box)
            return d.result();
        QTest::keyClicks(box, QStringLiteral("123456"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->item(0, number)->text(), "123456");
        box = InputBox(d);
        QTest::keyClicks(box, QStringLiteral("77"));
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->item(1, number)->text(), "77");
        EXPECT_EQ(InputBox(d), box) << "Escape keeps the box open";
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(grid->currentRow(), 0);
        grid->setCurrentCell(0, number + 1);
        auto* rates = Open<QListWidget>(d, "lbRateOptions");
        EXPECT_NE(rates, nullptr);
        if (rates)
            QTest::keyClick(rates, Qt::Key_N);
        EXPECT_EQ(grid->item(0, number + 1)->text(), "No");
        d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        return d.result();
    });
    EXPECT_EQ(Pair(1)->Player1NationalNumber, "123456");
    EXPECT_EQ(Pair(1)->Player2NationalNumber, "77");
    EXPECT_FALSE(Pair(1)->RatePlayer1);
    EXPECT_TRUE(Pair(1)->RatePlayer2);
}

// Numbers typed down the column as a director types them, each ended by Enter or Down,
// land one under the other, with the rate column beside them left alone; a dash for a
// player without a number is kept.
TEST_F(PlayerNumbersWindowTest, NumbersTypedDownTheColumnLandOneUnderTheOther)
{
    ASSERT_TRUE(window.StartUp({}));
    Pairs();
    program.Event().competition.IsRateable = true;
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    for (const Qt::Key next : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down}) {
        SCOPED_TRACE(next);
        Open([next](QDialog& d) {
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
            const int number = grid->columnCount() - 2;
            QStringList rates;
            for (int r = 0; r < grid->rowCount(); ++r)
                rates << grid->item(r, number + 1)->text();
            grid->setFocus();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(0, number)).center());
            const QStringList typed{"111", "-", "333", "444"};
            for (const QString& text : typed) {
                QTest::qWait(0);
                QWidget* focus = QApplication::focusWidget();
                if (!focus || !focus->isVisible()) {
                    ADD_FAILURE() << "nothing to type " << text.toStdString() << " into";
                    break;
                }
                QTest::keyClicks(focus, text);
                QTest::keyClick(focus, next);
            }
            QTest::qWait(0);
            for (int r = 0; r < 4; ++r) {
                EXPECT_EQ(grid->item(r, number)->text(), typed[r]) << "row " << r;
                EXPECT_EQ(grid->item(r, number + 1)->text(), rates[r]) << "row " << r;
            }
            EXPECT_EQ(Open<QListWidget>(d, "lbRateOptions"), nullptr);
            d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
            return d.result();
        });
        EXPECT_EQ(Pair(1)->Player1NationalNumber, "111");
        EXPECT_EQ(Pair(1)->Player2NationalNumber, "-");
        EXPECT_EQ(Pair(2)->Player2NationalNumber, "444");
    }
    // The dash typed for a player without a number is there the next time.
    Open([](QDialog& d) {
        auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
        EXPECT_EQ(grid->item(1, grid->columnCount() - 2)->text(), "-");
        d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        return d.result();
    });
    EXPECT_EQ(Pair(1)->Player2NationalNumber, "-");
}

TEST_F(PlayerNumbersWindowTest, ARightClickLooksTheRowsPlayerUpAndCancelKeepsTheCompetitors)
{
    ASSERT_TRUE(window.StartUp({}));
    Pairs();
    fakes.membership->SetDatabaseMode(true);
    fakes.membership->Add(101, QStringLiteral("Ann Lee2"), QStringLiteral("555"));
    fakes.membership->Add(102, QStringLiteral("Ann Lee2"), QStringLiteral("556"));
    QString competitor;  // the clicked row's
    t.dialogs.on(QStringLiteral("frmGetEBUNo"), [&competitor](QDialog& d) {
        auto& lookup = static_cast<frmGetEBUNo&>(d);
        EXPECT_EQ(lookup.tbSurname->text(), "Lee2");
        // Headed by the row's competitor, not by the text of the cell clicked (its name).
        EXPECT_EQ(lookup.Heading->text(), QStringLiteral("Pair ") + competitor + QStringLiteral(": Ann Lee2"));
        lookup.EBUNumber = QStringLiteral("556");
        return int(QDialog::Accepted);
    });
    Open([&competitor](QDialog& d) {
        d.show();
        auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
        const int number = 3;
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Club Member");
        competitor = grid->item(2, 0)->text();
        EXPECT_FALSE(competitor.isEmpty());
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        emit grid->customContextMenuRequested(cell.center());
        EXPECT_EQ(grid->item(2, number)->text(), "556");
        d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        return d.result();
    });
    EXPECT_TRUE(Pair(2)->Player1NationalNumber.isEmpty());
}

// ---- The number column held to a model, over seeded sequences of keys and clicks ----

// What a director does in the window: a click on a number or rate cell, a number (or
// a dash) typed, and the keys of the number box and the rate list.
enum class NumbersKey { kClickNumber, kClickRate, kType, kEnter, kDown, kUp, kEscape, kBackspace, kTab, kYes, kNo };

using NumbersStep = KeyStep<NumbersKey>;

std::string DescribeNumbersSteps(const std::vector<NumbersStep>& steps)
{
    static const char* const names[] = {"click-number", "click-rate", "type", "Enter", "Down", "Up",
                                        "Esc",          "Backspace",  "Tab",  "Y",     "N"};
    return DescribeKeySteps(steps, names);
}

// What the grid must hold: the cells, and which editor is open on which row with what
// text. Moves the window makes its own way (Tab) are taken from the window after the
// open edit is checked as committed.
class NumbersModel {
public:
    enum class Editor { kNone, kNumber, kRate };

    enum class Column { kOther, kNumber, kRate };

    NumbersModel(int rows, bool rate) : numbers(rows), rates(rows, QStringLiteral("No")), rate_(rate) {}

    QStringList numbers;
    QStringList rates;
    Editor editor = Editor::kNone;
    // The grid's current cell.
    int row = -1;
    Column column = Column::kOther;
    QString box;
    bool selected = false;  // the box's whole text is selected: typing replaces it

    NumbersStep RandomStep(std::mt19937& rng) const
    {
        const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int rows = static_cast<int>(numbers.size());
        if (editor == Editor::kRate)
            return pick(4) == 0 ? NumbersStep(NumbersKey::kClickNumber, pick(rows))
                                : NumbersStep(pick(2) ? NumbersKey::kYes : NumbersKey::kNo);
        const int roll = pick(editor == Editor::kNumber ? 20 : 2);
        if (roll == 0 || editor == Editor::kNone) {
            const bool onRate = rate_ && pick(3) == 0;
            const int r = pick(rows);
            NumbersStep click(onRate ? NumbersKey::kClickRate : NumbersKey::kClickNumber, r);
            if (!Allowed(click))
                click.index = (r + 1) % rows;
            return click;
        }
        if (roll <= 8) {
            QString text;
            if (pick(6) == 0)
                text = QStringLiteral("-");
            else
                for (int n = 1 + pick(6); n > 0; --n)
                    text += QChar(u'0' + pick(10));
            return {NumbersKey::kType, -1, text};
        }
        static const NumbersKey keys[] = {NumbersKey::kEnter,     NumbersKey::kEnter, NumbersKey::kDown,
                                          NumbersKey::kDown,      NumbersKey::kUp,    NumbersKey::kEscape,
                                          NumbersKey::kBackspace, NumbersKey::kTab,   NumbersKey::kEnter,
                                          NumbersKey::kDown,      NumbersKey::kUp};
        return {keys[pick(static_cast<int>(std::size(keys)))]};
    }

    // Whether the step can be taken here: the keys of an editor while it is open, and no
    // click on the current cell (which edits it only after the double-click time).
    bool Allowed(const NumbersStep& s) const
    {
        switch (s.key) {
        case NumbersKey::kClickNumber:
            return !(s.index == row && column == Column::kNumber);
        case NumbersKey::kClickRate:
            return rate_ && editor != Editor::kRate && !(s.index == row && column == Column::kRate);
        case NumbersKey::kYes:
        case NumbersKey::kNo:
            return editor == Editor::kRate;
        default:
            return editor == Editor::kNumber;
        }
    }

    void Commit()
    {
        if (editor == Editor::kNumber)
            numbers[row] = box;
    }
    // The box stays open on its row: a changed cell shows in it again, selected.
    void CommitAndStay()
    {
        if (numbers[row] != box)
            selected = true;
        Commit();
    }
    void OpenNumber(int r)
    {
        editor = Editor::kNumber;
        row = r;
        column = Column::kNumber;
        box = numbers[r];
        selected = true;
    }
    // False for a step the window decides itself (Tab): the caller reads it back.
    bool Apply(const NumbersStep& s)
    {
        const int rows = static_cast<int>(numbers.size());
        switch (s.key) {
        case NumbersKey::kClickNumber:
            Commit();
            OpenNumber(s.index);
            return true;
        case NumbersKey::kClickRate:
            Commit();
            editor = Editor::kRate;
            row = s.index;
            column = Column::kRate;
            return true;
        case NumbersKey::kType:
            box = selected ? s.text : box + s.text;
            selected = false;
            return true;
        case NumbersKey::kBackspace:
            box = selected ? QString() : box.chopped(std::min<qsizetype>(1, box.size()));
            selected = false;
            return true;
        case NumbersKey::kEnter:
        case NumbersKey::kDown:
        case NumbersKey::kUp: {
            const int to = row + (s.key == NumbersKey::kUp ? -1 : 1);
            if (to >= 0 && to < rows) {
                Commit();
                OpenNumber(to);
            } else {
                CommitAndStay();
            }
            return true;
        }
        case NumbersKey::kEscape:
            CommitAndStay();
            return true;
        case NumbersKey::kYes:
        case NumbersKey::kNo:
            rates[row] = s.key == NumbersKey::kYes ? QStringLiteral("Yes") : QStringLiteral("No");
            editor = Editor::kNone;
            return true;
        case NumbersKey::kTab:
            Commit();
            return false;
        }
        return true;
    }

private:
    bool rate_;
};

// The widget a key or click of the step goes to, as the director's would.
void PressNumbersStep(QTableWidget* grid, int numberColumn, const NumbersStep& s)
{
    QWidget* focus = QApplication::focusWidget();
    const auto click = [grid](int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    };
    switch (s.key) {
    case NumbersKey::kClickNumber:
        click(s.index, numberColumn);
        break;
    case NumbersKey::kClickRate:
        click(s.index, numberColumn + 1);
        break;
    case NumbersKey::kType:
        QTest::keyClicks(focus, s.text);
        break;
    default: {
        static const std::map<NumbersKey, Qt::Key> keys{{NumbersKey::kEnter, Qt::Key_Return},
                                                        {NumbersKey::kDown, Qt::Key_Down},
                                                        {NumbersKey::kUp, Qt::Key_Up},
                                                        {NumbersKey::kEscape, Qt::Key_Escape},
                                                        {NumbersKey::kBackspace, Qt::Key_Backspace},
                                                        {NumbersKey::kTab, Qt::Key_Tab},
                                                        {NumbersKey::kYes, Qt::Key_Y},
                                                        {NumbersKey::kNo, Qt::Key_N}};
        QTest::keyClick(focus, keys.at(s.key));
    }
    }
    QTest::qWait(0);  // the box takes the focus once the grid has moved
}

class NumbersModelTest : public PlayerNumbersWindowTest {
protected:
    static constexpr int kRows = 6;

    NumbersModelTest()
    {
        EXPECT_TRUE(window.StartUp({}));
        for (int n = 1; n <= kRows / 2; ++n) {
            CompetitorPtr c = program.Event().result.MakeSureCompetitorExists(n, false);
            c->SetPole(1, 1);
            c->Player1Name = QStringLiteral("Ann Lee%1").arg(n);
            c->Player2Name = QStringLiteral("Bob Ray%1").arg(n);
        }
        program.Event().competition.IsRateable = true;
    }

    // Runs the steps in a fresh window, then OK; what differs from the model first, or "".
    std::string Run(const std::vector<NumbersStep>& steps, bool rate, std::vector<NumbersStep>* taken = nullptr,
                    std::mt19937* rng = nullptr, int randomSteps = 0)
    {
        program.Event().competition.IsRateable = rate;
        program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), rate ? 1 : 0);
        for (int n = 1; n <= kRows / 2; ++n) {
            Pair(n)->Player1NationalNumber.clear();
            Pair(n)->Player2NationalNumber.clear();
            Pair(n)->RatePlayer1 = Pair(n)->RatePlayer2 = false;
        }
        NumbersModel model(kRows, rate);
        std::string differs;
        t.dialogs.on(QStringLiteral("frmPlayerEBUNos"), [&](QDialog& d) {
            d.show();
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d))
                differs = "the window never became active";
            auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
            const int number = rate ? grid->columnCount() - 2 : grid->columnCount() - 1;
            if (grid->horizontalHeaderItem(number)->text() != QStringLiteral("EBU Number"))
                differs = "no number column where the model looks";
            ReadBack(d, grid, number, model);
            const int count = rng ? randomSteps : static_cast<int>(steps.size());
            for (int i = 0; i < count && differs.empty(); ++i) {
                const NumbersStep s = rng ? model.RandomStep(*rng) : steps[static_cast<size_t>(i)];
                if (!model.Allowed(s))
                    continue;  // a step of a longer sequence, left out while shrinking
                if (taken)
                    taken->push_back(s);
                if (!QApplication::focusWidget()) {
                    differs = "nothing has the focus";
                    break;
                }
                PressNumbersStep(grid, number, s);
                if (!model.Apply(s))
                    ReadBack(d, grid, number, model);
                differs = Compare(d, grid, number, model);
            }
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
            return d.result();
        });
        window.action(QStringLiteral("mnuCheckEBU"))->trigger();
        if (!differs.empty())
            return differs;
        model.Commit();
        for (int r = 0; r < kRows; ++r) {
            const CompetitorPtr c = Pair(r / 2 + 1);
            const bool second = r % 2 == 1;
            const QString stored = second ? c->Player2NationalNumber : c->Player1NationalNumber;
            if (stored != model.numbers[r])
                return "row " + std::to_string(r) + " stored \"" + stored.toStdString() + "\", typed \""
                       + model.numbers[r].toStdString() + '"';
            if (rate && (second ? c->RatePlayer2 : c->RatePlayer1) != (model.rates[r] == QStringLiteral("Yes")))
                return "row " + std::to_string(r) + " rate not stored";
        }
        return {};
    }

    // After a move the window makes its own way: where the grid went, and the editor it
    // opened there, which shows the cell's text as any editor opened.
    static void ReadBack(QDialog& d, QTableWidget* grid, int number, NumbersModel& model)
    {
        const int column = grid->currentColumn();
        model.row = grid->currentRow();
        model.column = column == number       ? NumbersModel::Column::kNumber
                       : column == number + 1 ? NumbersModel::Column::kRate
                                              : NumbersModel::Column::kOther;
        model.editor = NumbersModel::Editor::kNone;
        if (Open<QLineEdit>(d, "InputBox") && model.column == NumbersModel::Column::kNumber)
            model.OpenNumber(model.row);
        else if (Open<QListWidget>(d, "lbRateOptions"))
            model.editor = NumbersModel::Editor::kRate;
    }

    static std::string Compare(QDialog& d, QTableWidget* grid, int number, const NumbersModel& model)
    {
        for (int r = 0; r < kRows; ++r) {
            if (grid->item(r, number)->text() != model.numbers[r])
                return "number cell " + std::to_string(r) + " shows \"" + grid->item(r, number)->text().toStdString()
                       + "\", model \"" + model.numbers[r].toStdString() + '"';
            if (number + 1 < grid->columnCount() && grid->item(r, number + 1)->text() != model.rates[r])
                return "rate cell " + std::to_string(r) + " changed";
        }
        QLineEdit* box = Open<QLineEdit>(d, "InputBox");
        QListWidget* list = Open<QListWidget>(d, "lbRateOptions");
        switch (model.editor) {
        case NumbersModel::Editor::kNumber:
            if (!box || grid->currentRow() != model.row || grid->currentColumn() != number)
                return "the number box is not open on row " + std::to_string(model.row)
                       + (list ? " (the rate list is)" : "");
            if (QApplication::focusWidget() != box)
                return "the number box has not the focus";
            if (box->text() != model.box)
                return "the box holds \"" + box->text().toStdString() + "\", model \"" + model.box.toStdString() + '"';
            break;
        case NumbersModel::Editor::kRate:
            if (!list || grid->currentRow() != model.row)
                return "the rate list is not open on row " + std::to_string(model.row);
            if (QApplication::focusWidget() != list)
                return "the rate list has not the focus";
            break;
        case NumbersModel::Editor::kNone:
            if (box || list)
                return "an editor is open";
            break;
        }
        return {};
    }

    // Seeded sequences; a failing one is reported shrunk, ready to be kept as a fixed case.
    void RunSeeds(unsigned first, unsigned count, int steps)
    {
        for (unsigned seed = first; seed < first + count; ++seed) {
            std::mt19937 rng(seed);
            const bool rate = seed % 2 == 1;
            std::vector<NumbersStep> taken;
            const std::string differs = Run({}, rate, &taken, &rng, steps);
            if (differs.empty())
                continue;
            const std::vector<NumbersStep> shortest = ShrinkSteps(
                taken, 60, [&](const std::vector<NumbersStep>& fewer) { return !Run(fewer, rate).empty(); });
            ADD_FAILURE() << "seed " << seed << (rate ? " (rate column)" : "") << ": " << differs
                          << "\nafter: " << DescribeNumbersSteps(taken)
                          << "\nshortest: " << DescribeNumbersSteps(shortest) << "\n(" << Run(shortest, rate) << ")";
            return;
        }
    }
};

TEST_F(NumbersModelTest, SeededSequencesKeepWhatIsTypedDownTheColumn)
{
    RunSeeds(1, 4, 20);
}

// The long run (label long): many more seeds and longer sequences.
TEST_F(NumbersModelTest, DISABLED_ManySeededSequences)
{
    RunSeeds(100, 200, 60);
}

}  // namespace
}  // namespace qm
