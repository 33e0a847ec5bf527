// The competitor's record: players, names, ids and national numbers, its piece of
// the results file, and its score records per session.
#include "program/competition/Competitor.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/Xml.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

namespace {
// Keeps one competitor's identity (names, player ids, national numbers, rate flags, strata) with
// its score records per session, and moves that identity between the results file, an imported
// element, typed text and cIdentity. Archive and Restore walk the same fields in the same order
// behind the same version tests, so a change to one needs the other and MinimumRecordBytes. An
// import fills the player fields first; SetDefaultNames then derives PairName from them through
// the membership store. An id of -1 stands for a player without one. Competition, store and
// anomaly list are reached through results_, so the cResult must outlive the competitor.
const QString kCompetitorSource = QStringLiteral("cCompetitor");
constexpr qint32 kFullNameFormat = 7;
// A flag bit carried in ForcedNameFormat beside the format number; SetDefaultNames masks it off
// before using the number.
constexpr qint16 kNoSurnameTransfer = 0x1000;
constexpr qint16 kOrdinaryResult = 10171;

// The text split at its first "&": one part, or two.
QStringList SplitAtAmpersand(const QString& text)
{
    // Blanks round the sign stay in the parts and later signs stay in the second: "A & B & C"
    // gives "A " and " B & C".
    const qsizetype at = text.indexOf(u'&');
    if (at < 0)
        return {text};
    return {text.left(at), text.mid(at + 1)};
}

// Whether the second player's national number and rate flag are in a record of the version.
bool HasSecondNationalNumber(int fileVersion, bool individual)
{
    // Versions 28 to 30 hold these fields for individual events only, versions from 31 on for the
    // other events only. A pairs record of version 30 goes without them, one of version 31 has
    // them.
    if (fileVersion >= 31)
        return !individual;
    return fileVersion >= 28 && individual;
}

void ArchiveBoolean(BinaryWriter& file, bool value)
{
    // True is written as -1; Restore takes any value other than 0 as true.
    ArchiveInteger(file, value ? -1 : 0);
}
}  // namespace

// ---- Pools ---------------------------------------------------------------------------

QString PoolKey(int sectionAndNumber)
{
    return NumberKey(sectionAndNumber, 0);
}

// ---- Construction and session records ------------------------------------------------

cCompetitor::cCompetitor(cResult& results) : results_(&results)
{
    // The records are sized here, so the results object must already be able to give its
    // competition.
    SetNumberOfSessions(competition().NumberOfSessions());
}

const cCompetition& cCompetitor::competition() const
{
    return results_->competition();
}

Membership& cCompetitor::membership() const
{
    // Whatever needs the store throws without one: full names, default names, changed ids.
    // Archive, Restore and the stored names work without it.
    Membership* m = results_->services().membership;
    if (!m)
        throw Error::Runtime(err::ObjectNotSet, kCompetitorSource);
    return *m;
}

void cCompetitor::SetNumberOfSessions(int n)
{
    // One record more than there are sessions, because sessions count from 1: three sessions give
    // indexes 0 to 3. A negative count leaves index 0 alone, and a lower count drops the records
    // of the later sessions.
    SessionScores.resize(static_cast<size_t>(std::max(n, 0)) + 1);
}

void cCompetitor::ThrowSessionOutOfRange()
{
    throw Error::Runtime(err::SubscriptOutOfRange, kCompetitorSource);
}

int cCompetitor::PolesPlayed(int session) const
{
    // Session 0 asks for the current session of the results.
    return Session(session == 0 ? results_->CurrentSession() : session).Poles;
}

bool cCompetitor::HasID() const
{
    // Typed player names alone do not count; it takes a pair name or an id of 0 or more.
    return !PairName.isEmpty() || player1ID_ >= 0 || player2ID_ >= 0;
}

bool cCompetitor::HasPlayed(int session, bool anyResult) const
{
    // Session -1 asks about all sessions and stops at the first one played.
    if (session == -1) {
        for (int s = 1; s <= competition().NumberOfSessions(); ++s)
            if (HasPlayed(s, anyResult))
                return true;
        return false;
    }
    const SessionData& s = Session(session);
    if (s.Poles == 0)
        return false;
    if (anyResult)
        return true;
    // Entry 0 of Boards is passed over, so the vector must hold at least that entry once Poles is
    // not 0. One board with the ordinary code is enough.
    return std::any_of(s.Boards.begin() + 1, s.Boards.end(),
                       [](const BoardRecord& r) { return r.Code == kOrdinaryResult; });
}

// ---- Results-file record ---------------------------------------------------------------

int cCompetitor::MinimumRecordBytes(int fileVersion)
{
    // The least a record can take in either kind of event, so the second national number and
    // second stratum, which depend on the kind, are left out. Version 33 comes to 14 + 2 + 8 + 2 +
    // 4 + 2 = 32 bytes.
    int bytes = 2 + 4 + 4 + 2 + 2;  // three empty strings and two ids
    if (fileVersion >= 12)
        bytes += 2;
    if (fileVersion >= 10)
        bytes += 8;
    if (fileVersion >= 22)
        bytes += 2;
    if (fileVersion >= 28)
        bytes += 4;
    if (fileVersion >= 33)
        bytes += 2;
    return bytes;
}

void cCompetitor::Archive(BinaryWriter& file, int fileVersion, int numberOffset) const
{
    const bool individual = competition().Individual();
    // The offset is added in 64 bits, so the sum cannot wrap before ToInt16 narrows it. Restore
    // does not read this number: whoever calls it must have moved past it.
    if (fileVersion >= 12)
        ArchiveInteger(file, ToInt16(qint64(SectionAndNumber) + numberOffset, kCompetitorSource));
    ArchiveString(file, PairName);
    file.writeI32(player1ID_);
    file.writeI32(player2ID_);
    ArchiveString(file, Player1Name);
    ArchiveString(file, Player2Name);
    if (fileVersion >= 10)
        file.writeDouble(ParScore);
    if (fileVersion >= 22)
        ArchiveInteger(file, ForcedNameFormat);
    if (fileVersion >= 28) {
        ArchiveString(file, Player1NationalNumber);
        ArchiveBoolean(file, RatePlayer1);
    }
    if (HasSecondNationalNumber(fileVersion, individual)) {
        ArchiveString(file, Player2NationalNumber);
        ArchiveBoolean(file, RatePlayer2);
    }
    if (fileVersion >= 33) {
        ArchiveInteger(file, Player1Stratum);
        if (!individual)
            ArchiveInteger(file, Player2Stratum);
    }
}

bool cCompetitor::Restore(BinaryReader& file, int fileVersion)
{
    // Everything is read before anything is stored, so a short record changes nothing.
    const bool individual = competition().Individual();
    // The copy brings along what the record does not hold, such as the number and the session
    // scores, so the final assignment keeps them.
    cCompetitor read(*this);
    read.PairName = RestoreString(file);
    read.player1ID_ = file.readI32();
    read.player2ID_ = file.readI32();
    read.Player1Name = RestoreString(file);
    read.Player2Name = RestoreString(file);
    // 50 stands in for a missing score and is also the value that the return test below treats as
    // saying nothing.
    read.ParScore = fileVersion >= 10 ? file.readDouble() : 50.0;
    read.ForcedNameFormat = fileVersion >= 22 ? RestoreInteger(file) : qint16(0);
    if (fileVersion >= 28) {
        read.Player1NationalNumber = RestoreString(file);
        read.RatePlayer1 = RestoreInteger(file) != 0;
    } else {
        // Older records know no national numbers, so both are emptied and both players count as
        // rated.
        read.Player1NationalNumber.clear();
        read.Player2NationalNumber.clear();
        read.RatePlayer1 = true;
        read.RatePlayer2 = true;
    }
    if (HasSecondNationalNumber(fileVersion, individual)) {
        read.Player2NationalNumber = RestoreString(file);
        read.RatePlayer2 = RestoreInteger(file) != 0;
    }
    if (fileVersion >= 33) {
        read.Player1Stratum = RestoreInteger(file);
        if (!individual)
            read.Player2Stratum = RestoreInteger(file);
    }
    *this = std::move(read);
    // True when the record says something about the competitor: some name text, an id other than
    // -1 or a par score other than 50. National numbers, flags and strata do not count.
    return PairName.size() + Player1Name.size() + Player2Name.size() > 0 || player1ID_ != -1 || player2ID_ != -1
           || (fileVersion >= 10 && ParScore != 50.0);
}

// ---- Players from an imported element --------------------------------------------------

void cCompetitor::RestorePlayersFromXMLTag(const cXMLTag& element)
{
    const std::vector<cXMLTag*> players = element.GetAllChildren(QStringLiteral("PLAYER"));
    // Both players are reset first, so an element with one player or none leaves no trace of the
    // earlier ones. Players after the second are ignored.
    Player1Name.clear();
    Player1NationalNumber = QStringLiteral("0");
    player1ID_ = -1;
    Player2Name.clear();
    Player2NationalNumber = QStringLiteral("0");
    player2ID_ = -1;
    if (!players.empty())
        ReadXmlPlayer(*players[0], 1);
    if (players.size() >= 2)
        ReadXmlPlayer(*players[1], 2);
    // This must follow the reading, as the pair name is built from the ids and names just stored.
    // If it comes out blank, the typed names are joined instead.
    SetDefaultNames();
    if (TrimBlanks(PairName).isEmpty())
        PairName = JoinedPlayerNames();
}

QString cCompetitor::JoinedPlayerNames() const
{
    // With one name missing the sign is left at an end and is cut off: "Ann" and nothing give "Ann
    // &", then "Ann". With both missing, the lone "&" becomes an empty text.
    QString joined = TrimBlanks(Player1Name + QStringLiteral(" & ") + Player2Name);
    if (joined.startsWith(u'&'))
        return TrimBlanks(joined.mid(1));
    if (joined.endsWith(u'&'))
        return TrimBlanks(joined.chopped(1));
    return joined;
}

QString cCompetitor::PairNameFromPlayers(qint32 format, bool transferSurname) const
{
    // The store names members only; two guests go by the names typed for them.
    if (player1ID_ < 0 && player2ID_ < 0)
        return JoinedPlayerNames();
    // One known id is enough to come here; the typed names go along for both players.
    return membership().GetPairName(player1ID_, Player1Name, player2ID_, Player2Name, format, transferSurname, false);
}

void cCompetitor::ReadXmlPlayer(const cXMLTag& player, int k)
{
    Membership& m = membership();
    Anomalies* anomalies = results_->services().anomalies;
    const QString name = player.GetChildValue(QStringLiteral("PLAYER_NAME"));
    QString number = TidyNationalNumber(player.GetChildValue(QStringLiteral("NATIONAL_ID_NUMBER")));
    qint32 id = player.GetChildNumericValue(QStringLiteral("CLUB_ID_NUMBER"), -1);
    const QString who = QStringLiteral("Pair %1 player %2 %3").arg(SectionAndNumber).arg(k).arg(name);
    if (!number.isEmpty()) {
        // A club number in the element is kept as it stands; the national number is looked up only
        // when there is none. A number that cannot be read or converted counts as not found, so
        // one bad entry does not stop the import.
        if (id == -1) {
            try {
                id = m.EnteredNumberToClubNumber(ReadWholeNumber(number, 0));
            } catch (...) {
                id = -1;
            }
        }
        if (id == -1) {
            // Noted before the search by name, so the message quotes the number as entered, even
            // if the name then finds the member.
            if (anomalies)
                anomalies->AddItem(
                    who + QStringLiteral(" entered EBU no. as ") + number + QStringLiteral(" not in membership list"),
                    20);
            // A member found by name brings the store's own national number in place of the one
            // entered. If the name fails too, the id stays -1 and the entered number is kept.
            id = m.FindMember(name, false);
            if (id != -1)
                number = m.GetEBUNumber(id);
        }
    } else if (anomalies) {
        anomalies->AddItem(who + QStringLiteral(" did not enter an EBU no."), 20);
    }
    if (k == 1) {
        Player1Name = name;
        Player1NationalNumber = number;
        player1ID_ = id;
        RatePlayer1 = true;
    } else {
        Player2Name = name;
        Player2NationalNumber = number;
        player2ID_ = id;
        RatePlayer2 = true;
    }
}

// ---- Names -----------------------------------------------------------------------------

QString cCompetitor::Name(bool fullNames, bool numberWhenUnnamed, bool transferSurname) const
{
    const bool individual = competition().Individual();
    // Full names go through the store, and numberWhenUnnamed has no effect on them. Stored names
    // in turn take no notice of transferSurname.
    if (fullNames) {
        Membership& m = membership();
        if (individual)
            return m.GetMemberName(player1ID_, kFullNameFormat, Player1Name);
        return PairNameFromPlayers(kFullNameFormat, transferSurname);
    }
    const QString& stored = individual ? Player1Name : PairName;
    // A name of blanks alone counts as unnamed. The substitute is only returned, not stored.
    if (numberWhenUnnamed && TrimBlanks(stored).isEmpty())
        return (individual ? QStringLiteral("Player ") : QStringLiteral("Pair "))
               + competition().CompetitorIDString(SectionAndNumber, IsEW, 0, QString());
    return stored;
}

QString cCompetitor::IndividualFullName(bool secondPlayer) const
{
    QString name = TrimBlanks(membership().GetMemberName(secondPlayer ? player2ID_ : player1ID_, kFullNameFormat,
                                                         secondPlayer ? Player2Name : Player1Name));
    if (!name.isEmpty())
        return name;
    // Without a name of the player's own, the full name is split: "Ann and Bob" becomes "Ann&Bob"
    // and then "Ann" or "Bob". A text with no joining word or sign gives an empty result for
    // either player, since it does not tell whose name it is.
    QString full = TrimBlanks(Name(true, false, false));
    if (!full.contains(u'&'))
        full.replace(QStringLiteral(" and "), QStringLiteral("&"), Qt::CaseInsensitive);
    const QStringList parts = SplitAtAmpersand(full);
    if (parts.size() < 2)
        return QString();
    return TrimBlanks(parts[secondPlayer ? 1 : 0]);
}

void cCompetitor::CompetitorName(const QString& text)
{
    // Typed text replaces the members, so both ids go before the names are taken from it.
    player1ID_ = -1;
    player2ID_ = -1;
    PairName = CollapseWhitespace(text, true);
    Player2Name.clear();
    // An individual's text is not split, even if it holds an "&".
    if (competition().Individual() || PairName.isEmpty()) {
        Player1Name = PairName;
        return;
    }
    if (!PairName.contains(u'&')) {
        const qsizetype at = PairName.indexOf(QStringLiteral(" and "), 0, Qt::CaseInsensitive);
        // The 5 is the length of " and " with its two blanks; whitespace was collapsed above, so
        // single blanks can be relied on. Only the first one is replaced.
        if (at >= 0)
            PairName.replace(at, 5, QStringLiteral(" & "));
    }
    const QStringList parts = SplitAtAmpersand(PairName);
    Player1Name = TrimBlanks(parts[0]);
    if (parts.size() > 1)
        Player2Name = TrimBlanks(parts[1]);
    const NameParts one = SplitFullName(Player1Name);
    const NameParts two = SplitFullName(Player2Name);
    // A surname given once serves both players: for "Ann & Bob Smith", when the split finds no
    // last name in "Ann", player 1 becomes "Ann Smith". Collapsing removes the double blank an
    // empty middle name leaves. PairName keeps the text as typed.
    if (one.last.isEmpty() && !two.last.isEmpty())
        Player1Name = CollapseWhitespace(one.first + u' ' + one.middle + u' ' + two.last, true);
}

void cCompetitor::SetPlayer1ID(qint32 id)
{
    // Setting the same id again returns early, so a national number set by hand survives.
    if (id == player1ID_)
        return;
    // The number is fetched before the id is stored, so a lookup that throws changes neither.
    Player1NationalNumber = membership().GetEBUNumber(id);
    player1ID_ = id;
}

void cCompetitor::SetPlayer2ID(qint32 id)
{
    if (id == player2ID_)
        return;
    Player2NationalNumber = membership().GetEBUNumber(id);
    player2ID_ = id;
}

QString cCompetitor::EBUNumber(bool secondPlayer)
{
    // A reference, so a number looked up below is kept in the record and later calls and Archive
    // use it. A stored "0" is not empty and is returned without a lookup.
    QString& number = secondPlayer ? Player2NationalNumber : Player1NationalNumber;
    const qint32 id = secondPlayer ? player2ID_ : player1ID_;
    if (number.isEmpty() && id != -1)
        number = membership().GetEBUNumber(id);
    return number;
}

void cCompetitor::SetEBUNumber(bool secondPlayer, const QString& number)
{
    (secondPlayer ? Player2NationalNumber : Player1NationalNumber) = number;
}

void cCompetitor::SetDefaultNames()
{
    const cCompetition& c = competition();
    Membership& m = membership();
    bool transfer = c.TransferSurname;
    if (ForcedNameFormat & kNoSurnameTransfer)
        transfer = false;
    qint32 format = c.NameFormat;
    const qint32 own = ForcedNameFormat & ~kNoSurnameTransfer;
    // The competitor's own format counts only while the competition's is 9, but the surname flag
    // counts under every format. With 9 and a forced 0x1003, surnames are not transferred and
    // format 3 is used; with a competition format of 2 the 3 is ignored.
    if (format == 9 && own != 0)
        format = own;
    if (c.Individual()) {
        // In an individual event PairName holds the one player's name.
        PairName = m.GetMemberName(player1ID_, format, Player1Name);
        return;
    }
    PairName = TrimBlanks(PairNameFromPlayers(format, transfer));
    // Two nameless players can leave just the joining sign, which counts as no name.
    if (PairName == QStringLiteral("&"))
        PairName.clear();
}

void cCompetitor::MakeInitials()
{
    Initials.clear();
    // Split at blanks, so the sign between partners is kept: "Ann Smith & Bob Jones" gives
    // "AS&BJ". Empty pieces add nothing.
    for (const QString& piece : Name(true, false, true).split(u' '))
        Initials += piece.left(1);
}

cIdentity cCompetitor::Identity() const
{
    // Par score, forced format, number and session records are not part of an identity. A field
    // added here belongs in SetIdentity as well, or it is lost when identities are passed on.
    cIdentity identity;
    identity.PartnershipName = PairName;
    identity.Player1ID = player1ID_;
    identity.Player1Name = Player1Name;
    identity.Player2ID = player2ID_;
    identity.Player2Name = Player2Name;
    identity.Player1NationalNumber = Player1NationalNumber;
    identity.Player2NationalNumber = Player2NationalNumber;
    identity.RatePlayer1 = RatePlayer1;
    identity.RatePlayer2 = RatePlayer2;
    identity.Player1Stratum = Player1Stratum;
    identity.Player2Stratum = Player2Stratum;
    return identity;
}

void cCompetitor::SetIdentity(std::optional<cIdentity>& identity)
{
    // An empty optional is filled in the caller's own object, and the competitor then takes the
    // default values of cIdentity.
    if (!identity)
        identity.emplace();
    PairName = identity->PartnershipName;
    player1ID_ = identity->Player1ID;
    Player1Name = identity->Player1Name;
    player2ID_ = identity->Player2ID;
    Player2Name = identity->Player2Name;
    Player1NationalNumber = identity->Player1NationalNumber;
    Player2NationalNumber = identity->Player2NationalNumber;
    RatePlayer1 = identity->RatePlayer1;
    RatePlayer2 = identity->RatePlayer2;
    Player1Stratum = identity->Player1Stratum;
    Player2Stratum = identity->Player2Stratum;
}

}  // namespace qm
