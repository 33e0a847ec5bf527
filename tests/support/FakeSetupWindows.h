#pragma once
// Scripted stand-ins for the windows and dialogs the set-up commands show: the
// movement dialogs of other subsystems, the sections window and the movement wizard.
// Each answers from its queue (an empty queue cancels) and counts what it was asked.

#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/mainwindow/SectionPrinting.h"
#include "tests/support/RecordingPrintSurface.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// The next scripted answer; an empty queue answers as a cancelled dialog.
template <class T>
T NextAnswer(std::deque<T>& queue, T cancelled = T{})
{
    if (queue.empty())
        return cancelled;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

class FakeMovementDialogs : public MovementDialogs {
public:
    std::deque<bool> missingRounds;
    std::deque<bool> missingCompetitors;
    std::deque<std::optional<QString>> names;
    std::deque<std::optional<int>> matchLengths;
    std::vector<int> matchLengthStarts;
    std::vector<int> displays;
    int boardSetSizes = 0;
    // What the board-set sizes dialog does to the movement when confirmed.
    std::function<void(cMovement&)> setSizes;

    void ShowBoardSetSizes(cMovement& movement) override
    {
        ++boardSetSizes;
        if (setSizes)
            setSizes(movement);
    }
    bool MissingRounds(int) override { return NextAnswer(missingRounds, false); }
    bool MissingCompetitors() override { return NextAnswer(missingCompetitors, false); }
    std::optional<QString> MovementName() override { return NextAnswer(names); }
    std::optional<int> MatchLength(int boards) override
    {
        matchLengthStarts.push_back(boards);
        return NextAnswer(matchLengths);
    }
    void ShowMovementDisplay(int section) override { displays.push_back(section); }
    void SeedFromRanking(cMovement&) override { ++seeded; }
    int seeded = 0;
    // What the director does to each map shown for review.
    std::function<void(cCompetitorMap&, int section)> reviewMap;
    int mapsShown = 0;
    void CheckMapping(cCompetitorMap& map, int section) override
    {
        ++mapsShown;
        if (reviewMap)
            reviewMap(map, section);
    }
    std::deque<std::optional<bool>> schemes;
    int schemesAsked = 0;
    std::optional<bool> NumberingScheme() override
    {
        ++schemesAsked;
        return NextAnswer(schemes);
    }
};

class FakeSectionsWindow : public SectionsWindow {
public:
    std::deque<std::optional<cIntegerList>> several;
    std::deque<std::optional<int>> ones;
    std::deque<std::optional<cIntegerList>> reviews;
    QStringList captions;
    struct ReviewCall {
        bool swissPairs;
        int session;
        bool force;
    };
    std::vector<ReviewCall> reviewCalls;
    // Runs while a review is shown, as the director's work in the window.
    std::function<void()> duringReview;

    std::optional<cIntegerList> ChooseSeveral(const QString& caption) override
    {
        captions << caption;
        return NextAnswer(several);
    }
    std::optional<int> ChooseOne(const QString& caption) override
    {
        captions << caption;
        return NextAnswer(ones);
    }
    std::optional<cIntegerList> Review(bool swissPairs, int session, bool force) override
    {
        reviewCalls.push_back({swissPairs, session, force});
        if (duringReview)
            duringReview();
        return NextAnswer(reviews);
    }
};

class FakeMovementWizard : public MovementWizard {
public:
    std::deque<std::shared_ptr<cMovement>> movements;
    struct Call {
        int section;
        bool swiss;
    };
    std::vector<Call> calls;
    std::shared_ptr<cMovement> RunWizard(int section, bool swiss) override
    {
        calls.push_back({section, swiss});
        return NextAnswer(movements);
    }
};

class FakeSectionPrinting : public SectionPrinting {
public:
    std::deque<std::optional<SectionPrintSettings>> settings;
    std::deque<std::optional<cIntegerList>> tableChoices;
    // Raised by the printing, as a printer that fails.
    QString failure;
    // A print run: the item's output and the choices it was run with, and the texts
    // it drew.
    struct Printed {
        bool tableCards;
        int section;
        std::optional<cIntegerList> tables;
        QStringList texts;
    };
    std::vector<Printed> printed;
    int asked = 0;
    int tablesAsked = 0;

    // The print window as the director answers it; none: the answers in settings.
    std::function<std::optional<SectionPrintSettings>(const cMovement&, bool)> answer;

    std::optional<SectionPrintSettings> AskSettings(const cMovement& movement, bool tableCards) override
    {
        ++asked;
        return answer ? answer(movement, tableCards) : NextAnswer(settings);
    }
    std::optional<cIntegerList> SelectTables(const cMovement&) override
    {
        ++tablesAsked;
        return NextAnswer(tableChoices);
    }
    void Print(PrintJob& job) override
    {
        Fail();
        Printed run{false, 0, std::nullopt, {}};
        if (const auto* output = dynamic_cast<const OutputPrintJob*>(&job)) {
            run.tableCards = output->Item() == QStringLiteral("mnuMovePrintTableCards");
            run.section = output->Choices().section;
            if (output->Choices().tables)
                run.tables = *output->Choices().tables;
        }
        RecordingPrintSurface surface;
        job.Print(surface);
        for (const auto& op : surface.Texts())
            run.texts << op.text;
        printed.push_back(std::move(run));
    }

private:
    void Fail() const
    {
        if (!failure.isEmpty())
            throw Error::User(QStringLiteral("PrintTravellers"), failure);
    }
};

// Builds a list of sections: Sections({1, 2}).
inline cIntegerList Sections(std::initializer_list<int> sections)
{
    cIntegerList list;
    for (int s : sections)
        list.Add(static_cast<qint16>(s));
    return list;
}

}  // namespace qm
