#pragma once
// One deal: the cards of the four hands of a board, identified by session, box and
// board number. North, South and one of East and West are stored; the fourth hand,
// the calculated seat, is always worked out as the cards the other three lack.
//
// Holding texts: four suits (spades, hearts, diamonds, clubs) joined by ";", each its
// rank letters in the order "AKQJT98765432". The display form writes the ten "10"
// and a void "-". Seats are named by text; only the first letter counts (N, S, E, W,
// and L for whichever of East and West is entered).

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <memory>

namespace qm {

class BinaryReader;
class BinaryWriter;
class cXMLTag;

class cHand {
public:
    // Read and written directly by the hand set and the format readers.
    qint16 SessionNo = 1;
    qint16 boardNo = 0;
    qint16 boxNo = 0;

    // Position 0 North, 1 South, 2 the entered East-West seat, 3 the calculated seat.
    QString GetHandName(qint16 position) const;

    // Sets one suit of an entered seat; true when the suit changed.
    bool UpdateHolding(const QString& seat, const QString& suitName, const QString& cards);
    // Sets a whole entered hand; changed becomes true when the stored text changed.
    // True when the hand now holds 13 cards.
    bool SetHand(const QString& seat, const QString& spades, const QString& hearts, const QString& diamonds,
                 const QString& clubs, bool& changed);

    static qint16 CardCount(const QString& holding);

    bool CalculateWest() const { return calculateWest_; }
    void SetCalculateWest(bool west);
    bool CanSwitchEW() const;

    static QString SuitSymbol(int suit);
    static qint16 SuitIndex(const QString& suitName);

    QString Dealer() const;
    QString Vulnerability() const;
    QString PBNVulnerability() const;

    QString CalculatedHand() const;
    QString GetHand(const QString& seat, bool blankVoids) const;

    bool IsValid(bool ewBeforeSouth);
    QString LastError() const { return lastError_; }

    bool IsEmpty() const;
    bool Complete() const;
    bool SomeCardsSpecified() const;

    void SwapEW();
    void RotateHand(qint16 direction);

    QString Key() const;
    bool ComesBefore(const cHand& other) const;

    // The stored holding of position 0 to 2.
    QString StoredHolding(int position) const { return holding_.at(position); }

    // The native archive: the three stored holdings as strings (North, South, the
    // entered East-West seat); Restore normalises what it reads.
    void Archive(BinaryWriter& file) const;
    void Restore(BinaryReader& file);

    // XML: the deal's "board" element, and the deal set from one (with its numbers
    // when asked). AsXML is that element as text; SetAsXML reads the holdings only.
    std::unique_ptr<cXMLTag> ToXMLTag() const;
    void FromXMLTag(const cXMLTag& tag, bool withNumbers);
    QString AsXML() const;
    void SetAsXML(const QString& text);
    // One seat (position 0 to 3) as a "hand" element; setting positions 0 to 2 from
    // a "hand" element or from a "board" element's seat.
    QString HoldingAsXML(qint16 position) const;
    void SetHoldingFromXML(qint16 position, const QString& text);
    void HoldingFromXMLTag(qint16 position, const cXMLTag& tag);

    // PBN: sets the deal from a "Deal" tag value; appends one game's lines (CR LF).
    void ProcessPBNBoard(QStringView deal);
    QString WritePBN() const;

    // Dealing-machine files: a DUP record's first 78 characters, a DLM board code.
    void RestoreFromBRI(const QString& record);
    void RestoreFromDLM(const QString& code);
    QString ToDLMFileString() const;

    // The HTML hand diagram, each line ended by CR LF.
    QString WriteAsHTML(bool showSession) const;

    // The four hands as the wireless hand records take them: North, South, East, West,
    // each as its spades, hearts, diamonds and clubs ("" for a void).
    std::array<std::array<QString, 4>, 4> WirelessHoldings() const;

private:
    int seatIndex(const QString& seat) const;  // N 0, S 1, W 2, E 3
    int calculatedSeat() const { return calculateWest_ ? 2 : 3; }
    // The calculated seat's rank bits per suit; raises as CalculatedHand does.
    std::array<int, 4> calculatedMasks() const;
    int positionOfSeat(int seat) const { return seat < 2 ? seat : 2; }
    QString enteredSeatName() const { return calculateWest_ ? QStringLiteral("East") : QStringLiteral("West"); }
    QString calculatedSeatName() const { return calculateWest_ ? QStringLiteral("West") : QStringLiteral("East"); }
    void setPositionFromCardNumbers(int position, const QString& numbers);
    QString handTableHtml(const QString& displayHand) const;

    std::array<QString, 3> holding_;
    bool calculateWest_ = false;
    QString lastError_;
};

namespace hands {
// Normalises one suit's cards: upper case, "1" read as the ten, each rank once in
// the order "AKQJT98765432", everything else dropped.
QString NormaliseSuit(const QString& cards);
// Normalises a holding text of up to four ";"-separated suits.
QString NormaliseHolding(const QString& holding);
}  // namespace hands

}  // namespace qm
