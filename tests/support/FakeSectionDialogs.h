#pragma once
// The dialogs and main-window services that the sections list opens, as fakes:
// each dialog is a plain QDialog named after the window it stands for, run through
// the test's dialog runner; the outcome fields are set by the test.

#include "program/competition/CompetitorMap.h"
#include "program/competition/windows/SectionDialogs.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm {

class FakeSectionDialogs : public SectionDialogs {
public:
    FakeSectionDialogs()
    {
        boards.setObjectName(QStringLiteral("frmChooseBoards"));
        display.setObjectName(QStringLiteral("frmMovementDisplay"));
        missing.setObjectName(QStringLiteral("frmMissing"));
        missingRounds.setObjectName(QStringLiteral("frmMissingRounds"));
        wizard.setObjectName(QStringLiteral("frmMovementWizard"));
        seats.setObjectName(QStringLiteral("frmSeatAssignments"));
    }

    // The outcome of every dialog run.
    bool cancelled = false;
    int firstBoard = 1;
    int box = 0;
    MovementPtr newMovement;
    std::shared_ptr<cCompetitorMap> compMap;
    // Raised by PrepareSeatAssignments in session 1, as the seat dialog does.
    bool refuseSessionOne = true;
    // "seats 2/3" and the like, one per preparation.
    QStringList prepared;

    QDialog& PrepareBoardChoice(MovementView&, int section, int session) override
    {
        prepared << QStringLiteral("boards %1/%2").arg(section).arg(session);
        return boards;
    }
    QDialog& PrepareMovementDisplay(int section) override
    {
        prepared << QStringLiteral("display %1").arg(section);
        return display;
    }
    QDialog& PrepareMissingPlayers() override
    {
        prepared << QStringLiteral("missing");
        return missing;
    }
    QDialog& PrepareMissingRounds(int section) override
    {
        prepared << QStringLiteral("rounds %1").arg(section);
        return missingRounds;
    }
    QDialog& PrepareMovementWizard(int section, int tab) override
    {
        prepared << QStringLiteral("wizard %1/%2").arg(section).arg(tab);
        return wizard;
    }
    QDialog& PrepareSeatAssignments(int section, int session) override
    {
        if (refuseSessionOne && session < 2)
            throw Error::User(QStringLiteral("frmSeatAssignments"),
                              QStringLiteral("Seat assignments cannot be set for session 1"));
        prepared << QStringLiteral("seats %1/%2").arg(section).arg(session);
        return seats;
    }

    bool Cancelled() const override { return cancelled; }
    int FirstBoard() const override { return firstBoard; }
    int boxNo() const override { return box; }
    MovementPtr NewMovement() const override { return newMovement; }
    std::shared_ptr<cCompetitorMap> CompMap() const override { return compMap; }

    QDialog boards;
    QDialog display;
    QDialog missing;
    QDialog missingRounds;
    QDialog wizard;
    QDialog seats;
};

class FakeSectionsHooks : public SectionsWindowHooks {
public:
    QStringList movementFiles;  // answers of GetMovementFileName, in order ("" cancels)
    bool connected = false;
    std::vector<int> travellers;
    std::vector<int> tableCards;
    std::vector<int> fileRequests;  // the section of each request

    QString GetMovementFileName(bool, int section) override
    {
        fileRequests.push_back(section);
        return movementFiles.isEmpty() ? QString() : movementFiles.takeFirst();
    }
    void PrintTravellersForSection(int section) override { travellers.push_back(section); }
    void PrintTableCardsForSection(int section) override { tableCards.push_back(section); }
    bool ConnectedToBridgematePro() const override { return connected; }
};

}  // namespace qm
