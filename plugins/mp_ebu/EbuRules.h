#pragma once
// The English Bridge Union's master-point scale: the checks on an event, the scale
// built from its size and length, the award of a place with its ties, the awards of
// a stratified competitor and the field of each stratum. One EbuRules belongs to one
// calculator object and reads the event from that object's fields.

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <array>

namespace qm::mpebu {

// The source of every error the plug-in raises.
inline const QString kSource = QStringLiteral("ZelMP_EBU");

// What the host writes about the event before an award run.
struct EventFields {
    qint16 Competitors = 0;
    qint16 NumberOfSections = 1;
    qint16 CurrentSection = 0;
    qint16 InitialEntry = 0;
    qint16 NSCount = 0;
    qint16 SCount = 0;
    qint16 WCount = 0;
    qint16 MinBoardCount = 0;
    qint16 MaxBoardCount = 0;
    qint16 BoardsPerOpponent = 0;
    qint16 FullTables = 0;
    qint16 TotalTables = 0;
    qint16 TotalDuration = 0;
    bool QualiFinal = false;
    qint16 PairsPerTeam = 0;
    qint16 MinBoardsToGetMPs = 0;  // set by Initialise
};

constexpr int kStrata = 4;

class EbuRules {
public:
    explicit EbuRules(EventFields& fields) : f_(fields) {}

    // Builds the scale for the event; false when no award can be given (a later
    // session, or competitors short of the boards needed). Raises the refusals.
    bool Initialise(qint16 competitionType, qint16 sessionNo, qint16 numberOfSessions, qint16 masterPointsType,
                    qint16 defaultColour);
    // The scale's points for one place (place 0 takes the top award).
    qint16 Award(qint32 position) const;
    // "points:colour" for a place shared by tieCount competitors, or "" for no award.
    QString GetAward(qint16 position, qint16 tieCount, qint16 field) const;
    // The best stratum award of a competitor; element s-1 of each list is stratum s.
    QString GetAwardStrat(qint16 competitorStratum, const QVariantList& positionInStratum,
                          const QVariantList& tieCountInStratum) const;
    void SetStratified() const;
    void SetFieldInStratum(qint16 stratum, qint16 nsField, qint16 ewField);
    bool QuorumInStratum(qint16 stratum) const;

    qint32 awardColour() const { return awardColour_; }
    qint32 competitionType() const { return competitionType_; }

private:
    struct Fraction {
        qint32 numerator = 1;
        qint32 denominator = 1;
    };
    static int StratumIndex(qint32 stratum);

    EventFields& f_;
    qint32 awardColour_ = 0;
    qint32 competitionType_ = 0;
    qint16 topAward_ = 0;
    qint16 step_ = 0;
    qint32 multiplierHalves_ = 2;  // the level's multiplier, in halves (1.5 is 3)
    std::array<Fraction, kStrata> fractions_{};
    std::array<qint16, kStrata> fields_{};
};

}  // namespace qm::mpebu
