#pragma once
// The map of one section's competitors from an old movement onto a new one. Each
// old competitor has a mapping with weighted candidates; Finalise settles every
// mapping on its best candidate, greedily, and gives the ones left over the lowest
// numbers nobody chose. Boards, the results container and the movement then ask
// the map where each old competitor went, and the results container moves the
// names through the identity snapshot.
//
// In a competition that numbers North-South and East-West apart (and an old
// movement that does), the two directions are mapped separately.

#include "program/competition/Competitor.h"
#include "program/competition/CompetitorID.h"
#include "program/competition/KeyedList.h"
#include "program/competition/Neighbours.h"

#include <QHash>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace qm {

class cCompetition;
class cResult;

inline const QString kCompetitorMapSource = QStringLiteral("CompetitorMap");

// One candidate new identity with its accumulated weight.
struct CMapPossibility {
    qint16 weight = 0;
    cCompetitorID CompID;

    // Raises overflow beyond 16 bits.
    void AddWeight(int amount);
};

// The candidates and the chosen new identity of one old competitor.
class cMapping {
public:
    // directional: the competition numbers the two directions apart.
    explicit cMapping(bool directional) : directional_(directional) {}

    // Adds weight to the candidate (number, ew), made when missing; it becomes the
    // best when it now weighs strictly more than the best.
    void AddPossibility(int number, bool ew, int weight);
    // Drops the candidate (a missing one is ignored); the best is then the first
    // candidate that outweighs every one before it.
    void RemovePossibility(int number, bool ew);
    // The best candidate's weight; 0 without candidates.
    int BiggestWeighting() const;
    // The chosen new identity; null until one is set.
    const cCompetitorID* Mapping() const { return mapping_ ? &*mapping_ : nullptr; }
    // The direction of the last candidate added.
    bool IsEW() const { return isEW_; }
    const std::vector<CMapPossibility>& Possibilities() const { return candidates_; }
    // The best candidate; null without candidates.
    const CMapPossibility* Best() const { return best_ >= 0 ? &candidates_[static_cast<size_t>(best_)] : nullptr; }

private:
    friend class cCompetitorMap;
    int FindCandidate(const cCompetitorID& id) const;

    bool directional_;
    std::vector<CMapPossibility> candidates_;
    int best_ = -1;
    std::optional<cCompetitorID> mapping_;
    bool isEW_ = false;
};

class cCompetitorMap {
public:
    explicit cCompetitorMap(const cCompetition& competition);

    qint16 SectionNo = 0;
    // The old movement's competitors, in the order the movement lists them.
    CompetitorIDCollection Competitors;

    // One mapping per competitor of the old movement; with identityFirst each is
    // mapped onto itself at once.
    void Initialise(const MovementView& oldMovement, int section, bool identityFirst);
    // The mapping of an old identity, made (with the identity itself as a candidate
    // of weight 1) when missing.
    cMapping& Add(const cCompetitorID& old);
    // The chosen new identity of an old one; null when it has no mapping or none is set.
    const cCompetitorID* MappingFor(const cCompetitorID& old) const;
    // The mapping of an old identity, or null.
    const cMapping* Find(const cCompetitorID& old) const;
    void SetIdentityMapping(const cCompetitorID& identity);
    // Maps old onto newId; without newId, onto number 0 on old's side (the caller's
    // variable receives it). Raises when the directions differ in a competition
    // that numbers them apart, and then changes nothing.
    void ForceMapping(const cCompetitorID& old, std::optional<cCompetitorID>& newId);
    void ForceMapping(const cCompetitorID& old, const cCompetitorID& newId);
    // Proposes newId for old: weight 4 when strong, else 2. Raises when old is not
    // one of the old movement's competitors.
    void AddPossibilityFor(const cCompetitorID& old, const cCompetitorID& newId, bool strong);
    // Settles every mapping still unset: the heaviest candidates first, then spare
    // numbers from the section's first number for the mappings left without one.
    void Finalise();
    // Some mapping of that direction has chosen (number, ew).
    bool AlreadyMapsTo(int number, bool ew) const;
    // Records the names and ids each old competitor holds in the results.
    void SnapshotIdentities(const cResult& results);
    // The snapshot taken of an old competitor; none without a snapshot entry.
    std::optional<cIdentity> SnapshotOf(const cCompetitorID& old) const;
    // The snapshot stored under the identity that old maps to; none when there is
    // no such entry. Raises the object error when old has no mapping.
    std::optional<cIdentity> GetNewIdentityFor(const cCompetitorID& old) const;

    // The two directions are mapped apart.
    bool SeparateDirections() const { return separate_; }

private:
    // One collection of mappings, in the order they were added.
    struct Side {
        std::vector<cMapping> mappings;
        QHash<int, int> index;   // identity key -> position in mappings
        QHash<int, int> chosen;  // identity key -> how many mappings chose it
    };

    static int KeyOf(const cCompetitorID& id) { return id.SectionAndNumber() * 2 + (id.EW() ? 1 : 0); }
    Side& SideFor(bool ew) { return ew && separate_ ? ew_ : ns_; }
    const Side& SideFor(bool ew) const { return ew && separate_ ? ew_ : ns_; }
    static void SetMapping(Side& side, cMapping& mapping, const std::optional<cCompetitorID>& id);
    void Settle(Side& side);
    int FirstNumberOfSection() const;

    const cCompetition& competition_;
    bool separate_ = false;
    Side ns_;
    Side ew_;
    QHash<int, cIdentity> snapshot_;
};

}  // namespace qm
