#pragma once
// The deals of a competition: one cHand per board, keyed by board, box and session
// and kept in deal order (box, then session, then board). The set has a current deal
// for board-by-board navigation and one calculated seat for all its deals, and reads
// and writes the hand-record files.
//
// A reader that meets a fault which ends the reading keeps the deals it read before
// it; the deal it was reading is neither added nor changed. Problems that do not end
// the reading are listed (PBN and DLM). An encrypted DLM file is refused before
// anything is read.

#include "program/foundation/IntegerList.h"
#include "program/hands/Hand.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace qm {

class Prompter;

// Shows the problems found while reading a many-board hand file, one per line
// (the "Error list" window).
class ErrorListWindow {
public:
    virtual ~ErrorListWindow() = default;
    virtual void ShowErrorList(const QString& text) = 0;
};

using HandPtr = std::shared_ptr<cHand>;

// One deal for the wireless hand records: the board and its four hands.
struct WirelessDeal {
    qint16 board = 0;
    std::array<std::array<QString, 4>, 4> hands;  // see cHand::WirelessHoldings
};

class cHandSet {
public:
    cHandSet();
    cHandSet(const cHandSet&) = delete;
    cHandSet& operator=(const cHandSet&) = delete;
    cHandSet(cHandSet&&) noexcept = default;
    cHandSet& operator=(cHandSet&&) noexcept = default;

    void Clear();
    void SelectBoard(qint16 board, qint16 box, qint16 session);
    HandPtr CurrentBoard() const { return current_; }
    qint16 BoardNumber() const { return current_->boardNo; }
    QString BoardID() const;
    HandPtr GetHand(qint16 board, qint16 box, qint16 session) const;  // null when missing
    HandPtr NextBoard();
    HandPtr PreviousBoard();
    HandPtr FirstBoardInSession(qint16 session);
    HandPtr LastBoardInSession(qint16 session);
    HandPtr LastBoardInBox(qint16 box, qint16 session);
    qint16 NumberOfSessions() const;
    qint16 LastBoxnoInSession(qint16 session) const;
    bool BoxNoExists(qint16 session, qint16 box) const;
    bool AnyBoardsSet() const;
    bool AnyBoardsSetIn(qint16 box, qint16 session) const;
    bool AnyBoardsSetOtherThanIn(qint16 box, qint16 session) const;
    void ClearBoxAndSession(qint16 box, qint16 session);
    std::vector<HandPtr> ActiveBoards() const;
    // Board numbers of the deals of that session and box that hold cards.
    cIntegerList GetBoardNumbers(qint64 session, qint64 box) const;
    QString GetStats() const;

    bool CalculateWest() const { return calculateWest_; }
    void SetCalculateWest(bool west);
    bool CanChangeCalculateWest() const;
    void SwapEW(qint16 session);

    // Every deal in deal order.
    const std::vector<HandPtr>& Deals() const { return deals_; }
    // Adds a deal, replacing one with the same key in its place.
    void Insert(HandPtr deal);

    // PBN. The reader returns the problems it found (one per line, "" when none) and
    // shows them in the window when one is given. The writer may change fileName
    // (one file per session) and asks the prompter before writing several files.
    QString RestoreFromPBN(const QByteArray& contents, qint16 box, qint16 session, bool merge,
                           ErrorListWindow* errorWindow);
    void WriteToPBN(QString& fileName, Prompter& prompter) const;

    // The dealing machine's DLM and DUP files. The DLM reader returns its board
    // problems, among them the boards its "To board" line promises that no line gave,
    // and shows them through the prompter when one is given. The writer's range is the
    // boards it writes; a set whose complete deals leave a gap in it is refused (an
    // Error naming the boards) before anything is written.
    QString RestoreFromDLM(const QByteArray& contents, qint16 box, qint16 session, bool merge, Prompter* prompter);
    void SaveAsDLM(const QString& fileName, Prompter* prompter) const;
    void RestoreFromDUP(const QByteArray& contents, qint16 box, qint16 session, bool merge);

    // XML hand files: a "boardset" element of "board" elements.
    void RestoreFromXML(const QByteArray& contents, bool merge);
    void SaveAsXML(const QString& fileName) const;

    // The native ".hands" archive. fileName names the file in messages.
    void Archive(const QString& fileName) const;
    void Restore(const QByteArray& contents, const QString& fileName, bool merge);

    // Every deal with cards as the wireless hand records take it. They know each board
    // once: a board in several sessions or boxes raises, and nothing is returned.
    std::vector<WirelessDeal> WirelessDeals() const;

private:
    HandPtr getOrCreate(qint16 board, qint16 box, qint16 session, bool makeCurrent);
    HandPtr makeHand(qint16 board, qint16 box, qint16 session) const;
    std::vector<HandPtr>::const_iterator lowerBound(qint16 board, qint16 box, qint16 session) const;
    void writePBNSession(const QString& fileName, qint16 session) const;
    // Runs change on the set; when it raises, the set returns to what it was before.
    template <class Change>
    void changeAtomically(Change&& change)
    {
        Snapshot saved = snapshot();
        try {
            change();
        } catch (...) {
            restore(std::move(saved));
            throw;
        }
    }
    struct Snapshot {
        std::vector<HandPtr> deals;
        std::vector<cHand> values;
        HandPtr current;
        bool calculateWest = false;
    };
    Snapshot snapshot() const;
    void restore(Snapshot saved);

    std::vector<HandPtr> deals_;
    HandPtr current_;
    bool calculateWest_ = false;
};

}  // namespace qm
