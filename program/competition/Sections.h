#pragma once
// The sessions of a competition and the sections of each session. Each section
// holds its current movement and, while a movement change is being mapped, the
// movement it had before.

#include "program/competition/EventLimits.h"
#include "program/competition/Neighbours.h"

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class cCompetition;

class cSectionInfo {
public:
    bool MPsValid = false;
    int SectionNo = 0;

    void ClearOldMovement() { old_.reset(); }
    const MovementPtr& Movement() const { return movement_; }
    // The current movement becomes the old one; the new one takes this section's number.
    void SetMovement(MovementPtr movement);
    const MovementPtr& OldMovement() const { return old_; }
    // Whether the current movement seats the competitor (North-South numbering).
    bool IncludesCompetitor(int number) const;

private:
    MovementPtr movement_;
    MovementPtr old_;
};

class cSessionInfo {
public:
    cSessionInfo();

    int SessionNo = 1;

    int NumberOfSections() const { return static_cast<int>(sections_.size()); }
    // Keeps the sections that remain; new ones are empty. At least 1, at most 26.
    void SetNumberOfSections(int n);
    // Appends a section modelled on the last one (every section needs a movement).
    // In a Swiss pairs event the new section takes half the last section's field.
    void AddSection(cCompetition& competition);
    // Raises what AddSection would raise before it changes anything: a 27th section,
    // a section without a movement, or a Swiss pairs field that cannot be divided
    // (under the numbering scheme given, else the competition's).
    void CheckCanAddSection(const cCompetition& competition, std::optional<bool> unique = std::nullopt) const;
    // Section n (1-based); outside 1..NumberOfSections raises the subscript error.
    cSectionInfo& Section(int n);
    const cSectionInfo& Section(int n) const;
    // Keeps sections 1..max(n, 1).
    void DeleteSectionsAfter(int n);

private:
    // The last section's Swiss pairs field divided for a new section; none when the
    // last section is not a Swiss pairs field. Raises why it cannot be divided.
    std::optional<SwissFieldHalves> SplitSwissField(const cCompetition& competition, bool unique) const;

    std::vector<std::unique_ptr<cSectionInfo>> sections_;
};

using SessionPtr = std::shared_ptr<cSessionInfo>;

// Raises the error for a 27th section.
void CheckSectionCount(int n, const QString& source);
// Raises the error for a session past the last an event may hold.
void CheckSessionCount(int n, const QString& source);
// Raise the error for a section of more teams, a team of more pairs, or a box of
// boards past the last lettered box (Z), than an event may hold.
void CheckTeamCount(int n, const QString& source);
void CheckPairsPerTeam(int n, const QString& source);
void CheckBoardBox(int box, const QString& source);
// Why a box named by the letters typed is refused.
QString BoardBoxRefusal(const QString& letters);

}  // namespace qm
