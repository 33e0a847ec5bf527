#pragma once
// A Trickpost host with no event to speak of: one section, no movements, boards or
// rankings, the error window unseen. The wireless database object and the membership
// list are whatever the user sets.

#include "program/wireless/TrickpostHost.h"

namespace qm {

struct QuietTrickpostHost : TrickpostHost {
    Tabulink* link = nullptr;
    Membership* membership = nullptr;

    Tabulink& WirelessObject(const QString&) override { return *link; }
    void ShowTrickpostError(const QString&) override {}
    QDate CompetitionDate() const override { return QDate(2025, 2, 1); }
    QString CompetitionName() const override { return QStringLiteral("Fuzz"); }
    qint16 CurrentSession() const override { return 1; }
    qint16 NumberOfSections() const override { return 1; }
    bool Individual() const override { return false; }
    bool Teams() const override { return false; }
    bool ForcedMitchell() const override { return false; }
    bool Swiss() const override { return false; }
    bool SwissLastRound() const override { return false; }
    ScoringMethod Scoring() const override { return ScoringMethod::kMatchPoints; }
    int IMPCalculationMethod() const override { return 0; }
    const TrickpostMovement* Movement(int, int) const override { return nullptr; }
    int TeamContaining(int) const override { return 0; }
    std::optional<std::array<TrickpostPlayer, 2>> CompetitorPlayers(int, bool) const override { return std::nullopt; }
    std::vector<cBoard*> CurrentSessionBoards() override { return {}; }
    std::optional<std::vector<cRankingListStrings>> RankingList(bool) override { return std::nullopt; }
    int ResultsStillToCome() override { return 0; }
    Membership* MembershipList() override { return membership; }
};

}  // namespace qm
