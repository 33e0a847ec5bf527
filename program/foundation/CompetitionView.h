#pragma once
// What the shared vocabulary needs to know about the competition being scored:
// a read-only view, so the text, key and score-code helpers do not depend on the
// competition model itself. The competition model implements it; tests use a
// struct-backed fake.

#include "program/foundation/ScoringMethods.h"

#include <QtGlobal>

namespace qm {

class CompetitionView {
public:
    virtual ~CompetitionView() = default;

    // Sections of one session (1-based).
    virtual qint16 NumberOfSections(qint16 session) const = 0;
    virtual qint16 NumberOfSessions() const = 0;
    // The results container's current session.
    virtual qint16 CurrentSession() const = 0;
    virtual bool Individual() const = 0;
    // East-West pairs numbered apart from North-South ones.
    virtual bool ForcedMitchell() const = 0;
    // Competitor numbers unique across the sections of a session.
    virtual bool UniqueNumbersAcrossSections() const = 0;
    // ScoringMethod::kMatchPoints, ScoringMethod::kImps, ScoringMethod::kAggregate or another method.
    virtual ScoringMethod Scoring() const = 0;
    // The configured number of decimal places for scores (0 to 6).
    virtual qint16 RoundingDecimals() const = 0;

    // Sections of the current session.
    qint16 SectionsInCurrentSession() const { return NumberOfSections(CurrentSession()); }
};

}  // namespace qm
