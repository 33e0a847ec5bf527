/*
 * Keeps a set of deals in a vector of shared pointers, sorted by box, session and board, and
 * converts it from and to PBN, DLM and DUP data. Lookups use a binary search over that order, and
 * new deals go in through Insert, which preserves it and replaces a deal with the same numbers.
 * One deal is current; the constructor creates board 1 for this, so the navigation methods can use
 * it without a check. The set also holds the choice of calculated seat, which its deals must
 * share. PBN reading and the East-West changes run inside changeAtomically, while DLM and DUP
 * reading insert deal by deal and keep what came before an error.
 */
#include "program/hands/HandSet.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Text.h"
#include "program/hands/HandText.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace qm {

namespace {

const QString kHandSetSource = QStringLiteral("cHandSet");

[[noreturn]] void RaiseHandSet(const QString& description)
{
    throw Error::User(kHandSetSource, description);
}

// The one definition of the set's order: box first, then session, then board, although the
// arguments come in another order. Board 5 of box 0, session 2 sorts before board 1 of box 1,
// session 1. Searching, inserting and the "last board" methods all depend on it.
auto OrderOf(qint16 board, qint16 box, qint16 session)
{
    return std::make_tuple(box, session, board);
}

auto OrderOf(const cHand& h)
{
    return OrderOf(h.boardNo, h.boxNo, h.SessionNo);
}

// The runs of boards from first to last (within the board numbers a deal can have)
// that are not in present, each as its first and last board.
std::vector<std::pair<qint64, qint64>> MissingBoardRuns(qint64 first, qint64 last, const std::set<qint64>& present)
{
    std::vector<std::pair<qint64, qint64>> runs;
    // The bounds may come straight from a DLM header, so they are clamped before the loop: 0 to
    // 99999999 becomes 1 to 32767. If the first then exceeds the last, there are no runs.
    first = std::max<qint64>(first, 1);
    last = std::min<qint64>(last, 32767);
    for (qint64 board = first; board <= last; ++board) {
        if (present.count(board) != 0)
            continue;
        // With 1 to 8 asked and 1, 4 and 5 present, board 2 starts a run that grows to 3, and
        // board 6 one that grows to 8, giving (2, 3) and (6, 8).
        qint64 end = board;
        while (end < last && present.count(end + 1) == 0)
            ++end;
        runs.emplace_back(board, end);
        // Jumps to the end of the run, so that the loop goes on behind it and does not report its
        // remaining boards again.
        board = end;
    }
    return runs;
}

// The boards from first to last that no line of a DLM file gave, one entry for each
// run of them.
QStringList MissingDlmBoards(qint64 first, qint64 last, const std::set<qint64>& read)
{
    QStringList missing;
    for (const auto& [board, end] : MissingBoardRuns(first, last, read))
        missing << (end == board ? QStringLiteral("No deal for board %1 in the file.").arg(board)
                                 : QStringLiteral("No deals for boards %1 to %2 in the file.").arg(board).arg(end));
    return missing;
}

// The boards between the lowest and the highest of written that have no deal in a
// DLM file about to be written, as "board 5" or "boards 2 to 8", joined by commas.
QString DlmGaps(const std::set<qint64>& written)
{
    QStringList gaps;
    // The set must not be empty, since its first and last elements are read; SaveAsDLM checks this
    // first. Boards 1, 5 and 9 give "boards 2 to 4, boards 6 to 8".
    for (const auto& [board, end] : MissingBoardRuns(*written.begin(), *written.rbegin(), written))
        gaps << (end == board ? QStringLiteral("board %1").arg(board)
                              : QStringLiteral("boards %1 to %2").arg(board).arg(end));
    return gaps.join(QStringLiteral(", "));
}

// Calls take(line) for each line of a text, without its line end. A line ends with
// CR LF, LF or a lone CR (files saved by older Mac programs).
template <class Take>
void ForEachLine(QStringView text, Take&& take)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        take(text.mid(start, i - start));
        // CR LF counts as one line end. Without this step each such line would be followed by an
        // empty one, and the line numbers in the PBN messages would be wrong.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Delivers a last line that has no line end. A text that does end with one gives no extra
    // empty line.
    if (start < text.size())
        take(text.mid(start));
}

// The lines of an 8-bit text file, without their line ends.
QStringList TextLines(const QByteArray& contents)
{
    QStringList lines;
    // The views point into the decoded text, which lives only until the end of this statement, so
    // each line is copied.
    ForEachLine(cp1252::Decode(contents), [&](QStringView line) { lines << line.toString(); });
    return lines;
}

// A tag name equal to a lower-case ASCII name, whatever the case of its letters.
bool IsTag(QStringView tag, QLatin1StringView name)
{
    if (tag.size() != name.size())
        return false;
    // Only A to Z are folded, so the result does not depend on a locale. The name must be given in
    // lower case, because it is compared as it stands.
    for (qsizetype i = 0; i < tag.size(); ++i) {
        char16_t c = tag.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != static_cast<unsigned char>(name.at(i).toLatin1()))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and copies

cHandSet::cHandSet()
{
    // Clear also creates board 1 and makes it current, so current_ is set from the start.
    Clear();
}

// Saves both the pointers and the cards behind them. The pointers alone would not do, as a change
// made inside a deal shows through every copy of its pointer. Entry i of the values belongs to
// entry i of the deals.
cHandSet::Snapshot cHandSet::snapshot() const
{
    Snapshot saved{deals_, {}, current_, calculateWest_};
    saved.values.reserve(deals_.size());
    for (const HandPtr& deal : deals_)
        saved.values.push_back(*deal);
    return saved;
}

void cHandSet::restore(Snapshot saved)
{
    // Writes the old contents back into the same objects, so anyone holding a pointer to a deal
    // sees it restored. This must come before the list is moved out of the snapshot. Deals added
    // since then drop out with the list they were in.
    for (size_t i = 0; i < saved.deals.size(); ++i)
        *saved.deals[i] = std::move(saved.values[i]);
    deals_ = std::move(saved.deals);
    current_ = std::move(saved.current);
    calculateWest_ = saved.calculateWest;
}

// ---------------------------------------------------------------------------
// Finding, creating and inserting deals

std::vector<HandPtr>::const_iterator cHandSet::lowerBound(qint16 board, qint16 box, qint16 session) const
{
    const auto key = OrderOf(board, box, session);
    // Gives the first deal that does not sort before the key, or the end. That is also the place
    // where a new deal with this key belongs.
    return std::lower_bound(deals_.begin(), deals_.end(), key,
                            [](const HandPtr& h, const auto& k) { return OrderOf(*h) < k; });
}

HandPtr cHandSet::GetHand(qint16 board, qint16 box, qint16 session) const
{
    const auto it = lowerBound(board, box, session);
    // The search may land on a later deal, so the numbers are compared: asking for board 3 among 2
    // and 5 lands on 5 and gives null.
    if (it != deals_.end() && OrderOf(**it) == OrderOf(board, box, session))
        return *it;
    return nullptr;
}

// Makes a deal without adding it to the set, so that a reader can fill it first and insert it
// afterwards.
HandPtr cHandSet::makeHand(qint16 board, qint16 box, qint16 session) const
{
    auto deal = std::make_shared<cHand>();
    deal->boardNo = board;
    deal->boxNo = box;
    deal->SessionNo = session;
    // Gives the deal the set's calculated seat, since deals that disagree would take position 2
    // for different players.
    deal->SetCalculateWest(calculateWest_);
    return deal;
}

void cHandSet::Insert(HandPtr deal)
{
    const auto it = lowerBound(deal->boardNo, deal->boxNo, deal->SessionNo);
    // The search is const and gives a const iterator; the offset turns it into one through which
    // the deal can be replaced.
    const auto at = deals_.begin() + (it - deals_.cbegin());
    if (at != deals_.end() && OrderOf(**at) == OrderOf(*deal)) {
        // A replaced current deal hands its place to the new one.
        if (*at == current_)
            current_ = deal;
        *at = std::move(deal);
    } else {
        deals_.insert(at, std::move(deal));
    }
}

// Looks a deal up and adds an empty one when there is none, so even a query through this method
// can enlarge the set. Only with makeCurrent does the current deal move.
HandPtr cHandSet::getOrCreate(qint16 board, qint16 box, qint16 session, bool makeCurrent)
{
    if (board < 1)
        RaiseHandSet(QStringLiteral("Illegal board number %1").arg(board));
    HandPtr deal = GetHand(board, box, session);
    if (!deal) {
        deal = makeHand(board, box, session);
        Insert(deal);
    }
    if (makeCurrent)
        current_ = deal;
    return deal;
}

void cHandSet::Clear()
{
    // The set is not left empty: board 1 of box 0, session 1 is created and made current. The
    // choice of calculated seat is kept.
    deals_.clear();
    current_.reset();
    getOrCreate(1, 0, 1, true);
}

void cHandSet::SelectBoard(qint16 board, qint16 box, qint16 session)
{
    getOrCreate(board, box, session, true);
}

QString cHandSet::BoardID() const
{
    return SectionedNumber(current_->boardNo, current_->boxNo);
}

HandPtr cHandSet::NextBoard()
{
    // Creates the next board of the same box and session if it is missing, and leaves the current
    // deal where it is.
    return getOrCreate(Add16(current_->boardNo, 1, kHandSetSource), current_->boxNo, current_->SessionNo, false);
}

HandPtr cHandSet::PreviousBoard()
{
    // Stops at 1: from board 1 the result is board 1 itself.
    const qint16 board = std::max<qint16>(1, static_cast<qint16>(current_->boardNo - 1));
    return getOrCreate(board, current_->boxNo, current_->SessionNo, false);
}

HandPtr cHandSet::FirstBoardInSession(qint16 session)
{
    // The first match has the lowest box of the session and in it the lowest board. A session
    // without deals gets an empty board 1 in box 0.
    for (const HandPtr& deal : deals_) {
        if (deal->SessionNo == session)
            return deal;
    }
    return getOrCreate(1, 0, session, false);
}

HandPtr cHandSet::LastBoardInSession(qint16 session)
{
    // Searches from the back, so the highest box wins over the highest board: with boards 1 to 8
    // in box 1 and 1 to 4 in box 2, the result is board 4 of box 2.
    for (auto it = deals_.rbegin(); it != deals_.rend(); ++it) {
        if ((*it)->SessionNo == session)
            return *it;
    }
    return getOrCreate(1, 0, session, false);
}

HandPtr cHandSet::LastBoardInBox(qint16 box, qint16 session)
{
    for (auto it = deals_.rbegin(); it != deals_.rend(); ++it) {
        if ((*it)->SessionNo == session && (*it)->boxNo == box)
            return *it;
    }
    // Unlike the session lookups, the new board 1 goes into the box asked for.
    return getOrCreate(1, box, session, false);
}

// ---------------------------------------------------------------------------
// Questions about the set

qint16 cHandSet::NumberOfSessions() const
{
    // The highest session number, not a count of different ones: deals in sessions 1 and 4 give 4.
    // Empty deals count too, and the result is at least 1.
    qint16 n = 1;
    for (const HandPtr& deal : deals_)
        n = std::max(n, deal->SessionNo);
    return n;
}

qint16 cHandSet::LastBoxnoInSession(qint16 session) const
{
    // Starts at 1, so a session without deals, or with deals only in box 0, also gives 1.
    qint16 n = 1;
    for (const HandPtr& deal : deals_) {
        if (deal->SessionNo == session)
            n = std::max(n, deal->boxNo);
    }
    return n;
}

bool cHandSet::BoxNoExists(qint16 session, qint16 box) const
{
    // An empty deal is enough here, whereas AnyBoardsSetIn asks for cards.
    return std::any_of(deals_.begin(), deals_.end(),
                       [&](const HandPtr& d) { return d->SessionNo == session && d->boxNo == box; });
}

bool cHandSet::AnyBoardsSet() const
{
    return std::any_of(deals_.begin(), deals_.end(), [](const HandPtr& d) { return !d->IsEmpty(); });
}

bool cHandSet::AnyBoardsSetIn(qint16 box, qint16 session) const
{
    return std::any_of(deals_.begin(), deals_.end(),
                       [&](const HandPtr& d) { return d->boxNo == box && d->SessionNo == session && !d->IsEmpty(); });
}

bool cHandSet::AnyBoardsSetOtherThanIn(qint16 box, qint16 session) const
{
    // A deal is passed over only if both numbers match; the same box in another session still
    // counts as elsewhere.
    return std::any_of(deals_.begin(), deals_.end(),
                       [&](const HandPtr& d) { return (d->boxNo != box || d->SessionNo != session) && !d->IsEmpty(); });
}

void cHandSet::ClearBoxAndSession(qint16 box, qint16 session)
{
    // The current deal may be among those removed, so the next line makes board 1 of box 0,
    // session 1 current, creating it if needed. This happens whichever box and session were
    // cleared.
    std::erase_if(deals_, [&](const HandPtr& d) { return d->boxNo == box && d->SessionNo == session; });
    getOrCreate(1, 0, 1, true);
}

std::vector<HandPtr> cHandSet::ActiveBoards() const
{
    // The result shares its deals with the set, so changing one of them changes the set.
    std::vector<HandPtr> active;
    std::copy_if(deals_.begin(), deals_.end(), std::back_inserter(active),
                 [](const HandPtr& d) { return !d->IsEmpty(); });
    return active;
}

// The numbers are 64-bit and compared without narrowing, so a session of 65537 matches nothing
// instead of passing for session 1.
cIntegerList cHandSet::GetBoardNumbers(qint64 session, qint64 box) const
{
    cIntegerList numbers;
    for (const HandPtr& d : deals_) {
        if (d->SessionNo == session && d->boxNo == box && !d->IsEmpty())
            numbers.Add(d->boardNo);
    }
    return numbers;
}

QString cHandSet::GetStats() const
{
    // session -> box -> (complete boards, incomplete boards)
    std::map<int, std::map<int, std::pair<cIntegerList, cIntegerList>>> found;
    // The nested maps regroup the deals by session and then box, while the set itself sorts by box
    // first. Boards without cards are left out.
    for (const HandPtr& d : deals_) {
        if (!d->SomeCardsSpecified())
            continue;
        auto& lists = found[d->SessionNo][d->boxNo];
        (d->Complete() ? lists.first : lists.second).Add(d->boardNo);
    }
    QString out;
    for (const auto& [session, boxes] : found) {
        // Sessions are named only when more than one has cards, and boxes only from number 2, so a
        // plain one-session set shows just its board numbers.
        const QString sessionLabel = found.size() > 1 ? SessionTitle(session, false) + u' ' : QString();
        for (const auto& [box, lists] : boxes) {
            const QString boxLabel = box > 1 ? SectionPrefix(box) : QString();
            if (!lists.first.IsEmpty())
                out += sessionLabel + boxLabel + lists.first.ToPrettyString() + hands::kCrLf;
            if (!lists.second.IsEmpty())
                out += sessionLabel + QStringLiteral("Incomplete ") + boxLabel + lists.second.ToPrettyString()
                       + hands::kCrLf;
        }
    }
    if (out.isEmpty())
        return QStringLiteral("None");
    // Removes the last CR LF, which is two characters.
    out.chop(2);
    return out;
}

// ---------------------------------------------------------------------------
// The calculated seat

bool cHandSet::CanChangeCalculateWest() const
{
    return std::all_of(deals_.begin(), deals_.end(), [](const HandPtr& d) { return d->CanSwitchEW(); });
}

void cHandSet::SetCalculateWest(bool west)
{
    // Asking for the seat already in use does nothing, so it cannot raise even when a deal could
    // not be switched.
    if (west == calculateWest_)
        return;
    if (!CanChangeCalculateWest()) {
        throw Error::User(
            QStringLiteral("cHand"),
            QStringLiteral("Hand set contains one or more hands which cannot be set to the desired entry order."));
    }
    // All deals change or none: a deal that fails (a duplicated card) leaves the set as it was.
    changeAtomically([this, west] {
        // The set's own flag changes inside the atomic step, so it goes back together with the
        // deals if one of them fails.
        calculateWest_ = west;
        for (const HandPtr& deal : deals_)
            deal->SetCalculateWest(west);
    });
}

// Session -1 stands for all sessions. As in SetCalculateWest, the deals change together or not at
// all.
void cHandSet::SwapEW(qint16 session)
{
    changeAtomically([this, session] {
        for (const HandPtr& deal : deals_) {
            if (session == -1 || deal->SessionNo == session)
                deal->SwapEW();
        }
    });
}

// ---------------------------------------------------------------------------
// PBN

QString cHandSet::RestoreFromPBN(const QByteArray& contents, qint16 box, qint16 session, bool /*merge*/,
                                 ErrorListWindow* errorWindow)
{
    QStringList errors;
    changeAtomically([&] {
        const QString text = cp1252::Decode(contents);
        // Holds the number from the last Board tag, 0 before the first one and -1 after a number
        // below 1. The flag below tells whether that board has had its deal; it starts as true so
        // that the first Board tag reports no missing deal.
        qint16 board = 0;
        bool hadDeal = true;
        qsizetype lineNo = 0;
        ForEachLine(text, [&](QStringView line) {
            // Counted before any line is skipped, so the messages give line numbers of the file
            // itself.
            ++lineNo;
            QStringView tagLine = line.trimmed();
            if (!tagLine.startsWith(u'['))
                return;
            tagLine = tagLine.mid(1).trimmed();
            // Traced for [Board "7"]: the brackets go, the name ends at the blank after "Board",
            // and the quotes are taken off the rest, leaving 7. A missing closing bracket or quote
            // is accepted.
            if (tagLine.endsWith(u']')) {
                tagLine.chop(1);
                tagLine = tagLine.trimmed();
            }
            qsizetype blank = 0;
            while (blank < tagLine.size() && tagLine.at(blank) != u' ' && tagLine.at(blank) != u'\t')
                ++blank;
            // A tag without a name or without a value is passed over silently.
            if (blank == 0 || blank == tagLine.size())
                return;
            const QStringView tag = tagLine.left(blank);
            QStringView value = tagLine.mid(blank).trimmed();
            if (value.startsWith(u'"')) {
                value = value.mid(1);
                if (value.endsWith(u'"'))
                    value.chop(1);
            }

            if (IsTag(tag, QLatin1StringView("board"))) {
                // Checked before the new number is stored, because the message names the board
                // that is being left.
                if (!hadDeal)
                    errors << QStringLiteral("Line %1: no hands for board %2").arg(lineNo).arg(board);
                qint16 number = 0;
                if (!hands::ParseInt16(value, &number)) {
                    errors << QStringLiteral("Illegal board number in line %1").arg(lineNo);
                    return;
                }
                hadDeal = false;
                board = number;
                if (number < 1) {
                    errors << QStringLiteral("Line %1: bad board no.").arg(lineNo);
                    board = -1;
                }
            } else if (IsTag(tag, QLatin1StringView("deal"))) {
                if (board == 0) {
                    errors << QStringLiteral("Deal at line %1: no preceding board number.").arg(lineNo);
                } else if (board == -1) {
                    // the board number was bad: its deal is not taken
                } else if (hadDeal) {
                    // The first deal of a board wins; a second one is reported and not read.
                    errors << QStringLiteral("Duplicate deal information in line %1").arg(lineNo);
                } else {
                    SelectBoard(board, box, session);
                    // Set before the deal is read, so a deal that fails gets its own message and
                    // is not also reported as missing.
                    hadDeal = true;
                    // The error is caught for this deal alone. If it left the function,
                    // changeAtomically would take back the boards read so far as well.
                    try {
                        current_->ProcessPBNBoard(value);
                    } catch (const Error& e) {
                        errors << QStringLiteral("Line %1: ").arg(lineNo) + e.description();
                    }
                }
            }
        });
        // The last board has no Board tag after it to trigger the check above, so it is checked
        // here.
        if (!hadDeal)
            errors << QStringLiteral("No hands information for last board (%1)").arg(board);

        // Reading moved the current deal along with each board. Now it is set to the first deal of
        // this box and session, which the sort order makes the lowest board, or to a new board 1
        // if there is none.
        HandPtr first;
        for (const HandPtr& deal : deals_) {
            if (deal->boxNo == box && deal->SessionNo == session) {
                first = deal;
                break;
            }
        }
        if (first)
            current_ = first;
        else
            SelectBoard(1, box, session);
    });
    // The window is optional. The caller gets the messages in any case, and an empty text when
    // there were none.
    QString text = errors.join(hands::kCrLf);
    if (!text.isEmpty() && errorWindow)
        errorWindow->ShowErrorList(text);
    return text;
}

void cHandSet::writePBNSession(const QString& fileName, qint16 session) const
{
    QString text;
    // Incomplete deals are left out, and the boxes of the session follow one another. A session
    // without complete deals still gives a file, though an empty one.
    for (const HandPtr& deal : deals_) {
        if (deal->SessionNo == session && deal->Complete())
            text += deal->WritePBN();
    }
    WriteFileAtomically(fileName, cp1252::Encode(text));
}

// Writes one file for a single session, or one per session after asking. The file name is changed
// in the second case, so a caller must not expect its original name back.
void cHandSet::WriteToPBN(QString& fileName, Prompter& prompter) const
{
    const qint16 sessions = NumberOfSessions();
    if (sessions == 1) {
        writePBNSession(fileName, 1);
        return;
    }
    const QString folder = FolderOf(fileName);
    const QString name = FileNameOf(fileName);
    // Searched in the name without its folder, so a dot in a folder name is not taken for the
    // extension. "club.pbn" leads to "club_Session1.pbn", "club_Session2.pbn" and so on; without a
    // dot the extension is ".pbn".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QStringLiteral(".pbn") : name.mid(dot);
    const QString stem = (dot < 0 ? name : name.left(dot)) + QStringLiteral("_Session");
    const QString text = QStringLiteral("Note: PBN format does not support multiple sessions so a ")
                         + QStringLiteral(" separate file will be created for each of the ") + QString::number(sessions)
                         + QStringLiteral(" sessions.  File names will be of the form ") + hands::kCrLf + hands::kCrLf
                         + stem + u'1' + extension + QStringLiteral(", ") + stem + u'2' + extension
                         + QStringLiteral(" etc.");
    const MsgAnswer answer =
        prompter.ask(QStringLiteral("Multiple PBN Files."), text, MsgIcon::Information, MsgButtons::OKCancel);
    // Refusal raises before the first file is written.
    if (answer != MsgAnswer::OK)
        RaiseHandSet(QStringLiteral("Cancelled by user"));
    for (qint16 s = 1; s <= sessions; ++s)
        writePBNSession(JoinPath(folder, stem + QString::number(s) + extension), s);
    // Hands back the pattern of the names, such as "club_Session[n].pbn", without the folder.
    fileName = stem + QStringLiteral("[n]") + extension;
}

// ---------------------------------------------------------------------------
// DLM and DUP

QString cHandSet::RestoreFromDLM(const QByteArray& contents, qint16 box, qint16 session, bool /*merge*/,
                                 Prompter* prompter)
{
    QStringList errors;
    const QStringList lines = TextLines(contents);
    // An encrypted file would give wrong deals if read as plain text: it is refused
    // before anything is read.
    for (const QString& line : lines) {
        // A separate pass over all lines, since the key might stand after some boards. A value of
        // 0, which SaveAsDLM writes, or no value at all lets the file through; other numbers and
        // words are refused.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed().toLower() != u"crypto key")
            continue;
        const QString value = line.mid(eq + 1).trimmed().toLower();
        bool numeric = false;
        const qint64 number = value.toLongLong(&numeric);
        if (!value.isEmpty() && (!numeric || number != 0))
            RaiseHandSet(QStringLiteral("This DLM file is encrypted (Crypto Key %1) and cannot be read.").arg(value));
    }
    // A bad board number ends the reading; the deals read before it stay.
    qint64 from = 1;
    // The range used when the header names none. Missing boards are reported only if a "To board"
    // line was read, so this default never counts as a promise.
    qint64 to = 24;
    bool toNamed = false;
    std::set<qint64> read;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed().toLower();
        bool numeric = false;
        const qint64 number = value.toLongLong(&numeric);
        if (key == u"from board") {
            // The range applies to the board lines that follow, so the header lines have to come
            // before them.
            if (numeric)
                from = number;
        } else if (key == u"to board") {
            if (numeric) {
                to = number;
                toNamed = true;
            }
        } else if (key.startsWith(u"board")) {
            bool isNumber = false;
            // "Board 07" gives 7. Keys that start with "board" but go on with something other than
            // a number are skipped.
            const qint64 boardNumber = key.mid(5).trimmed().toLongLong(&isNumber);
            if (!isNumber)
                continue;
            if (boardNumber < 1 || boardNumber > 32767)
                RaiseHandSet(QStringLiteral("Illegal board number in DLM file"));
            // Boards outside the header's range are left out without a message.
            if (boardNumber < from || boardNumber > to)
                continue;
            HandPtr deal = makeHand(static_cast<qint16>(boardNumber), box, session);
            try {
                // The code arrives in lower case, because the whole value was folded above. A code
                // that fails is reported, but its deal is still inserted and counts as read, so
                // the check for missing boards does not report it a second time.
                deal->RestoreFromDLM(value);
            } catch (const Error& e) {
                errors << e.description();
            }
            Insert(deal);
            read.insert(boardNumber);
        }
    }
    // The dealing machine writes every board of its range; a file cut short at the end
    // of a line loses its last boards without a fault in any line read. The boards
    // its "To board" line promises and no line gave are told.
    if (toNamed)
        errors << MissingDlmBoards(from, to, read);
    QString text = errors.join(hands::kCrLf);
    if (!text.isEmpty() && prompter)
        prompter->ask(QStringLiteral("Errors in DLM file"), text, MsgIcon::Exclamation, MsgButtons::OK);
    return text;
}

void cHandSet::SaveAsDLM(const QString& fileName, Prompter* prompter) const
{
    // The range in the header covers the boards written, and a DLM file has no way to
    // say that a board of its range has no deal: a reader takes a board the range
    // promises and no line gives for a file cut short. A set whose written boards
    // leave a gap is refused before anything is written.
    QStringList boardLines;
    QStringList errors;
    // Collects the boards that produced a code. As an ordered set it gives the first and last
    // board for the header and lets the gaps be found.
    std::set<qint64> written;
    for (const HandPtr& d : deals_) {
        if (!d->SomeCardsSpecified())
            continue;
        QString code;
        // A deal that cannot be coded costs only its own board: the message is kept and the loop
        // goes on. Whether the file can still be written depends on the gap that leaves.
        try {
            code = d->ToDLMFileString();
        } catch (const Error& e) {
            errors << e.description();
            continue;
        }
        // At least two digits: 7 becomes "07", while 112 stays as it is.
        const QString nn = QStringLiteral("%1").arg(d->boardNo, 2, 10, QChar(u'0'));
        boardLines << QStringLiteral("Duplicates %1=1").arg(nn) << QStringLiteral("Property %1=1").arg(nn)
                   << QStringLiteral("Board %1=%2").arg(nn, code);
        written.insert(d->boardNo);
    }
    const QString refused = QStringLiteral("The DLM file was not written: ");
    // Must come before the search for gaps, which reads the first and last board of the set. The
    // messages of the failed deals are added to explain why nothing was left.
    if (written.empty())
        RaiseHandSet((QStringList{refused + QStringLiteral("no deal is complete.")} + errors).join(hands::kCrLf));
    const QString gaps = DlmGaps(written);
    // Boards 1, 2 and 5 are refused with "boards 3 to 4". A board that failed above counts as a
    // gap if it lies between two written ones.
    if (!gaps.isEmpty())
        RaiseHandSet((QStringList{refused
                                  + QStringLiteral("a DLM file holds a deal for every board from its first "
                                                   "to its last, and there is no complete deal for %1.")
                                        .arg(gaps)}
                      + errors)
                         .join(hands::kCrLf));
    const qint64 from = *written.begin();
    const qint64 to = *written.rbegin();
    // The header is built last because its range is known only now. The checksum is the exclusive
    // or of the first and last board: 1 and 24 give 25.
    QStringList lines = {QStringLiteral("[DOCUMENT]"),
                         QStringLiteral("Headline=Imported data"),
                         QStringLiteral("Status=Show"),
                         QStringLiteral("Duplicates=1"),
                         QStringLiteral("Next board to duplimate=0"),
                         QStringLiteral("PrintOuts=0"),
                         QStringLiteral("Crypto Key=0"),
                         QStringLiteral("From Board=%1").arg(from),
                         QStringLiteral("To board=%1").arg(to),
                         QStringLiteral("Checksum=%1").arg(from ^ to)};
    WriteFileAtomically(fileName, cp1252::Encode((lines + boardLines).join(hands::kCrLf) + hands::kCrLf));
    // Reached only after the file has been written, so the failed deals lie outside its range. If
    // boards 1 to 23 are coded and 24 fails, the file covers 1 to 23 and the message tells about
    // 24.
    if (!errors.isEmpty() && prompter) {
        prompter->ask(QStringLiteral("Errors writing DLM file\u00A3"), errors.join(hands::kCrLf), MsgIcon::Exclamation,
                      MsgButtons::OK);
    }
}

void cHandSet::RestoreFromDUP(const QByteArray& contents, qint16 box, qint16 session, bool /*merge*/)
{
    // A bad record ends the reading; the boards read before it stay.
    constexpr qsizetype kRecord = 156;
    qint64 board = 0;
    // The file holds no board numbers that are read here; the position counts. The record at
    // offset 312 is the third and becomes board 3. A remainder shorter than a full record is
    // ignored.
    for (qsizetype at = 0; at + kRecord <= contents.size(); at += kRecord) {
        // Checked before the cast below, which could not hold a larger number.
        if (++board > 32767)
            RaiseHandSet(QStringLiteral("Illegal board number %1").arg(board));
        HandPtr deal = makeHand(static_cast<qint16>(board), box, session);
        // Only the first 78 bytes of a record are used. The deal is inserted after it has been
        // read, so a bad record adds nothing.
        deal->RestoreFromBRI(cp1252::Decode(contents.constData() + at, 78));
        Insert(deal);
    }
}

// ---------------------------------------------------------------------------
// Wireless records

std::vector<WirelessDeal> cHandSet::WirelessDeals() const
{
    // The wireless records know each board once: a board in several sessions or
    // boxes is refused here, before anything is handed over.
    std::map<qint16, const cHand*> seen;
    // Empty deals are skipped, so the blank board 1 that Clear creates does not clash with a real
    // board 1 in another session or box.
    for (const HandPtr& d : deals_) {
        if (d->IsEmpty())
            continue;
        // When the board is already known, emplace keeps the earlier entry and returns it, which
        // gives the message the numbers of both deals.
        const auto [it, added] = seen.emplace(d->boardNo, d.get());
        if (!added) {
            RaiseHandSet(QStringLiteral("Board %1 is held more than once (session %2 box %3 and session %4 box %5); "
                                        "the wireless hand records can hold each board only once.")
                             .arg(d->boardNo)
                             .arg(it->second->SessionNo)
                             .arg(it->second->boxNo)
                             .arg(d->SessionNo)
                             .arg(d->boxNo));
        }
    }
    // A second pass, begun only when no board is held twice, so the caller gets either the full
    // list or an error. The deals come in the set's order.
    std::vector<WirelessDeal> deals;
    for (const HandPtr& d : deals_) {
        if (!d->IsEmpty())
            deals.push_back({d->boardNo, d->WirelessHoldings()});
    }
    return deals;
}

}  // namespace qm
