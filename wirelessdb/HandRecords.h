#pragma once
// The deals of the boards as the wireless database's HandRecord table holds them for
// the terminals: one hand per seat with a holding per suit, the four hands of a board,
// and the set of deals keyed by section and board. Errors carry kUserError with the
// class name as source.

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

class Recordset;
class Tabulink;

// One seat's hand. A holding is the suit's cards highest first ("AKT2", a void "").
class bmHand {
public:
    const QString& HandName() const { return name_; }
    // "North", "South", "East" or "West" by the first letter in either case; any other
    // raises "Illegal hand name specified".
    void SetHandName(const QString& name);

    const QString& SpadeHolding() const { return holdings_[0]; }
    const QString& HeartHolding() const { return holdings_[1]; }
    const QString& DiamondHolding() const { return holdings_[2]; }
    const QString& ClubHolding() const { return holdings_[3]; }
    // Blanks are dropped and a card given twice is kept once; "10" and "1" are the ten.
    // Any card but A K Q J T and 2 to 9 raises "Illegal card specified" and keeps the
    // holding as it was.
    void SetSpadeHolding(const QString& cards) { setHolding(0, cards); }
    void SetHeartHolding(const QString& cards) { setHolding(1, cards); }
    void SetDiamondHolding(const QString& cards) { setHolding(2, cards); }
    void SetClubHolding(const QString& cards) { setHolding(3, cards); }

    // The column of the table that holds a suit of this hand: "NorthSpades".
    QString ColumnName(int suit) const;
    // The four suits' column names, spades first.
    static const std::array<QString, 4> kSuitNames;

private:
    void setHolding(int suit, const QString& cards);

    QString name_;
    std::array<QString, 4> holdings_;  // spades, hearts, diamonds, clubs
};

// One board's deal: section 1 and board 0 when new, its four hands named.
class bmDeal {
public:
    bmDeal();

    qint16 BoardNumber = 0;
    qint16 SectionNo = 1;

    bmHand& NorthHand() { return hands_[0]; }
    bmHand& EastHand() { return hands_[1]; }
    bmHand& SouthHand() { return hands_[2]; }
    bmHand& WestHand() { return hands_[3]; }
    const bmHand& NorthHand() const { return hands_[0]; }
    const bmHand& EastHand() const { return hands_[1]; }
    const bmHand& SouthHand() const { return hands_[2]; }
    const bmHand& WestHand() const { return hands_[3]; }
    // North, East, South and West.
    const std::array<bmHand, 4>& Hands() const { return hands_; }

private:
    std::array<bmHand, 4> hands_;
};

// The deals in the order added.
class bmHandRecords {
public:
    // A new deal of the board; a section and board already held raises (the set is
    // unchanged). The deal stays where it is while the set lives.
    bmDeal& newBoard(qint16 BoardNo, qint16 SectionNo = 1);
    // Null when the set holds no such deal.
    const bmDeal* getBoardNo(qint16 BoardNo, qint16 SectionNo = 1) const;
    qint16 numberOfBoards() const { return static_cast<qint16>(deals_.size()); }
    // The deal at a 1-based position; any other raises "Subscript out of range".
    const bmDeal& Deal(qint16 idx) const;
    // Replaces the database's hand records with these deals in one transaction; a
    // failure leaves the records as they were.
    void WriteToDatabase(Tabulink& bmp) const;

private:
    std::vector<std::unique_ptr<bmDeal>> deals_;
    QHash<std::pair<qint16, qint16>, qsizetype> index_;  // (section, board) to position
};

}  // namespace qm
