#pragma once
// A competition view whose answers are plain fields, for the tests of code that
// reads the competition before the competition model is at hand.

#include "program/foundation/CompetitionView.h"

#include <vector>

namespace qm {

struct FakeCompetitionView : CompetitionView {
    qint16 sections = 1;                    // sections of every session without its own entry
    std::vector<qint16> sectionsBySession;  // index 0 is session 1
    qint16 sessions = 1;
    qint16 currentSession = 1;
    bool individual = false;
    bool forcedMitchell = false;
    bool uniqueNumbers = false;
    ScoringMethod scoring = ScoringMethod::kMatchPoints;
    qint16 decimals = 4;

    qint16 NumberOfSections(qint16 session) const override
    {
        if (session >= 1 && static_cast<size_t>(session) <= sectionsBySession.size())
            return sectionsBySession[static_cast<size_t>(session) - 1];
        return sections;
    }
    qint16 NumberOfSessions() const override { return sessions; }
    qint16 CurrentSession() const override { return currentSession; }
    bool Individual() const override { return individual; }
    bool ForcedMitchell() const override { return forcedMitchell; }
    bool UniqueNumbersAcrossSections() const override { return uniqueNumbers; }
    ScoringMethod Scoring() const override { return scoring; }
    qint16 RoundingDecimals() const override { return decimals; }
};

}  // namespace qm
