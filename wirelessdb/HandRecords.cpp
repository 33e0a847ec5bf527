/*
 * Keeps card deals in memory, found by section and board number, and carries them to and from the
 * HandRecord table, one row for a board. Card text is reduced by setHolding to one letter a card
 * before it is stored in a hand. Writing replaces the table's whole contents in one transaction,
 * while reading gives either the complete set or nothing. Creating, writing and reading the table
 * all depend on the same seat and suit names, joined into column names.
 */
#include "wirelessdb/HandRecords.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Tabulink.h"

#include <QVariantList>

#include <exception>

namespace qm {

namespace {

const QString kHandSource = QStringLiteral("bmHand");
const QString kHandRecordsSource = QStringLiteral("bmHandRecords");
const QString kHandRecordTable = QStringLiteral("HandRecord");

// The seat names in the order of bmDeal's hands.
const std::array<QString, 4> kHandRecordSeats = {QStringLiteral("North"), QStringLiteral("East"),
                                                 QStringLiteral("South"), QStringLiteral("West")};

// The holding columns in the table's order: each seat's four suits, North, East,
// South, West.
QStringList HandRecordColumns()
{
    // Runs from NorthSpades, NorthHearts, NorthDiamonds, NorthClubs, EastSpades to WestClubs.
    // WriteToDatabase binds its values by position, so its loops must keep this order.
    QStringList columns;
    for (const QString& seat : kHandRecordSeats) {
        for (const QString& suit : bmHand::kSuitNames)
            columns << seat + suit;
    }
    return columns;
}

}  // namespace

const std::array<QString, 4> bmHand::kSuitNames = {QStringLiteral("Spades"), QStringLiteral("Hearts"),
                                                   QStringLiteral("Diamonds"), QStringLiteral("Clubs")};

// ---------------------------------------------------------------- bmHand

void bmHand::SetHandName(const QString& name)
{
    // Only the first letter counts, in either case: "n" and "North" both store North. An empty
    // name gives a null character, which matches no seat and ends in the error.
    const QChar first = name.isEmpty() ? QChar() : name.front().toUpper();
    for (const QString& seat : kHandRecordSeats) {
        if (first == seat.front()) {
            name_ = seat;
            return;
        }
    }
    throw Error(kUserError, kHandSource, QStringLiteral("Illegal hand name specified"));
}

// The suit must be 0 to 3, in the order of kSuitNames, as it indexes the array directly. The text
// is parsed completely before holdings_ changes, so an illegal card leaves the old holding in
// place.
void bmHand::setHolding(int suit, const QString& cards)
{
    QString text = cards.toUpper();
    text.remove(u' ');
    cIntegerList ranks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'A':
            ranks.Add(14);
            break;
        case u'K':
            ranks.Add(13);
            break;
        case u'Q':
            ranks.Add(12);
            break;
        case u'J':
            ranks.Add(11);
            break;
        case u'T':
            ranks.Add(10);
            break;
        // The zero of a "10" is consumed here, as on its own it would be an illegal card: "K105"
        // adds 13, 10 and 5.
        case u'1':
            ranks.Add(10);
            if (i + 1 < text.size() && text.at(i + 1) == u'0')
                ++i;
            break;
        default:
            if (c < u'2' || c > u'9')
                throw Error(kUserError, kHandSource, QStringLiteral("Illegal card specified"));
            ranks.Add(static_cast<qint16>(c.unicode() - u'0'));
        }
    }
    // Rank r has its letter at position r - 1: 14 finds A at 13, 10 finds T at 9. The x only fills
    // position 0, which no accepted card reaches.
    static const QString kRankLetters = QStringLiteral("x23456789TJQKA");
    QString holding;
    for (auto it = ranks.items().rbegin(); it != ranks.items().rend(); ++it)
        holding += kRankLetters.at(*it - 1);
    // Without cards this stores a null string, which WriteToDatabase has to turn into empty text
    // because getHandRecords rejects a null column.
    holdings_[static_cast<size_t>(suit)] = holding;
}

QString bmHand::ColumnName(int suit) const
{
    return name_ + kSuitNames[static_cast<size_t>(suit)];
}

// ---------------------------------------------------------------- bmDeal

bmDeal::bmDeal()
{
    for (size_t i = 0; i < hands_.size(); ++i)
        hands_[i].SetHandName(kHandRecordSeats[i]);
}

// ---------------------------------------------------------------- bmHandRecords

bmDeal& bmHandRecords::newBoard(qint16 BoardNo, qint16 SectionNo)
{
    // The section leads the key although it is the second parameter; getBoardNo builds it the same
    // way. A repeated pair throws before anything is added.
    const std::pair<qint16, qint16> key{SectionNo, BoardNo};
    if (index_.contains(key))
        throw Error::Runtime(err::KeyAlreadyExists, kHandRecordsSource);
    auto deal = std::make_unique<bmDeal>();
    deal->BoardNumber = BoardNo;
    deal->SectionNo = SectionNo;
    // Each deal is allocated separately, so references handed out earlier stay valid when the
    // vector grows.
    deals_.push_back(std::move(deal));
    index_.insert(key, static_cast<qsizetype>(deals_.size()) - 1);
    return *deals_.back();
}

const bmDeal* bmHandRecords::getBoardNo(qint16 BoardNo, qint16 SectionNo) const
{
    // An unknown board gives null here, whereas Deal throws for a bad index.
    const auto found = index_.constFind({SectionNo, BoardNo});
    return found == index_.cend() ? nullptr : deals_[static_cast<size_t>(*found)].get();
}

const bmDeal& bmHandRecords::Deal(qint16 idx) const
{
    // The index counts from 1 in the order the boards were added.
    if (idx < 1 || idx > numberOfBoards())
        throw Error::Runtime(err::SubscriptOutOfRange, kHandRecordsSource);
    return *deals_[static_cast<size_t>(idx - 1)];
}

void bmHandRecords::WriteToDatabase(Tabulink& bmp) const
{
    cDatabase& db = bmp.Database();
    cDatabase::Hold hold(db);
    bmp.createHandRecordTable();
    const QStringList holdings = HandRecordColumns();
    // Sixteen holdings plus Section and Board make 18 marks.
    QStringList marks(holdings.size() + 2, QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT INTO HandRecord (Section, Board, %1) VALUES (%2)")
                               .arg(holdings.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    cDatabase::Transaction transaction(db);
    // Deleted inside the transaction that inserts the new rows, and committed only after the last
    // of them. Without boards the table is left empty.
    db.Execute(QStringLiteral("DELETE FROM HandRecord"));
    for (const std::unique_ptr<bmDeal>& deal : deals_) {
        QVariantList values{deal->SectionNo, deal->BoardNumber};
        // A void is written as an empty text, not as no value.
        for (const bmHand& hand : deal->Hands()) {
            for (const QString* holding :
                 {&hand.SpadeHolding(), &hand.HeartHolding(), &hand.DiamondHolding(), &hand.ClubHolding()})
                values << (holding->isNull() ? QStringLiteral("") : *holding);
        }
        db.Execute(insert, values);
    }
    transaction.Commit();
}

// ---------------------------------------------------------------- Tabulink

void Tabulink::createHandRecordTable()
{
    cDatabase::Hold hold(db_);
    db_.MakeSureTableExists(kHandRecordTable, QStringLiteral("Section"), QStringLiteral("integer"));
    db_.MakeSureFieldExists(kHandRecordTable, QStringLiteral("Board"), QStringLiteral("integer"));
    // A full suit is 13 letters, as a ten is stored as T, and so fits in 15.
    for (const QString& column : HandRecordColumns())
        db_.MakeSureFieldExists(kHandRecordTable, column, QStringLiteral("Text"), 15);
}

std::optional<bmHandRecords> Tabulink::getHandRecords() noexcept
{
    try {
        cDatabase::Hold hold(db_);
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM HandRecord"));
        if (rs.AtEnd())
            return std::nullopt;
        const QStringList holdings = HandRecordColumns();
        const auto required = [&rs](const QString& column) {
            const QVariant value = rs.Value(column);
            if (value.isNull())
                throw Error::Runtime(err::TypeMismatch, kHandRecordsSource);
            return value;
        };
        // Local until returned, so an error in a later row also discards the boards already read.
        bmHandRecords records;
        for (; !rs.AtEnd(); rs.MoveNext()) {
            bmDeal& deal = records.newBoard(ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Board"), 0)),
                                            ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Section"), 0)));
            // Called only for the null check; the value is not used.
            required(QStringLiteral("Board"));
            required(QStringLiteral("Section"));
            // The seat order is free here, because each hand names its own columns.
            for (bmHand* hand : {&deal.NorthHand(), &deal.SouthHand(), &deal.EastHand(), &deal.WestHand()}) {
                hand->SetSpadeHolding(required(hand->ColumnName(0)).toString());
                hand->SetHeartHolding(required(hand->ColumnName(1)).toString());
                hand->SetDiamondHolding(required(hand->ColumnName(2)).toString());
                hand->SetClubHolding(required(hand->ColumnName(3)).toString());
            }
        }
        return records;
    } catch (const Error& e) {
        if (trace_)
            trace_->TraceBareLine(QStringLiteral("Hand records not read: ") + e.description());
        return std::nullopt;
    } catch (const std::exception& e) {
        // Whatever a row holds, the caller goes on without hand records.
        if (trace_)
            trace_->TraceBareLine(QStringLiteral("Hand records not read: ") + QString::fromLocal8Bit(e.what()));
        return std::nullopt;
    }
}

}  // namespace qm
