#pragma once
// cResultEntryData: one result line as it is shown, typed or edited: the texts the
// director sees (competitors, scores, points, lead, contract), the board box, the
// line's place on its board and, for a director's award, the four seats' award
// codes. It holds no reference to a board or a competitor; the entry window's line
// check turns its texts into a stored score line.

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

class CompetitionView;
class cCompetition;

class cResultEntryData {
public:
    // What SimilarityOfCompetitors gives when every competitor is found.
    static constexpr qint16 ExactMatch = 9999;

    qint16 ScoreLineNo = 0;  // the line's place on its board; below 1 while not stored
    bool Changed = false;
    bool ClashesWithActualResult = false;
    QString OriginalNS;  // North in an individual event
    QString OriginalEW;  // East in an individual event
    QString OriginalSouth;
    QString OriginalWest;
    QString OriginalNSScore;
    QString OriginalEWScore;
    QString OriginalNSPts;
    QString OriginalEWPts;
    QString ActualNSPts;
    QString ActualEWPts;
    QString LeadSuit;  // "C", "D", "H", "S" or ""
    QString LeadCard;  // "A" .. "2", "10", "x" or ""

    void CopyFrom(const cResultEntryData& other);

    bool isAwarded() const { return awarded_; }
    // Seats 1 to 4 (North-South or North, East-West or East, South, West); any other
    // seat is a subscript error. Setting a code marks the line awarded.
    qint16 Award(int seat) const;
    void SetAward(int seat, qint16 code);

    QString Key() const { return QStringLiteral("N") + OriginalNS; }
    qint16 boxNo() const { return box_ < 0 ? qint16(0) : box_; }
    void setBoxNo(qint16 box) { box_ = box; }
    // 2 while no box is set, 1 for a line not stored yet, 0 for a stored line.
    int LineType() const;

    // Exchanges the sides. Unless keepResult or the board was passed out, the contract
    // is emptied and the two score texts change places too.
    void SwapNSAndEW(bool keepResult);

    // How well the other line's competitors match this one's: ExactMatch when each of
    // them sits somewhere in this line (the sides may be exchanged), else per
    // competitor 20 at North-South, 10 at another expected seat, 1 at a seat not
    // expected, 0 when absent.
    qint16 SimilarityOfCompetitors(const cResultEntryData& other, const CompetitionView& competition) const;
    // The combined number of the competitor in the seat named by the first letter of
    // seat (N, S, E or W, either case); 0 for another letter or text that is no
    // competitor.
    qint16 SectionAndNumber(const QString& seat, const cCompetition& competition) const;

    // The lead as the card and the suit ("QH", "10H", "xD"); "" without a suit or on an
    // awarded line. Setting reads a card text ("s10", "hq").
    QString LeadString() const;
    void SetLeadString(const QString& text);

    QString getContractDetails() const { return contract_; }
    // "Awarded" for a director's award (a contract beginning with "A"), else the text.
    QString OriginalContract() const;
    void SetOriginalContract(const QString& text) { contract_ = text; }

private:
    int SeatOfCompetitor(const QString& text, bool ew, const CompetitionView& competition) const;
    int SeatMatchScore(const QString& text, bool ew, int expectedSeat, bool& exact,
                       const CompetitionView& competition) const;

    qint16 box_ = -1;
    QString contract_;
    std::array<qint16, 4> awards_{};
    bool awarded_ = false;
};

}  // namespace qm
