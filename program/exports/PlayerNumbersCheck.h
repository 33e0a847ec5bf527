#pragma once
// The players' national membership numbers, without widgets: one row per player of
// the event (player 1 only in an individual event) with the number and rate flag the
// report carries. Initialise checks the stored numbers against the club membership
// store and fills missing ones from it; the numbers window (windows/PlayerEBUNosWindow)
// edits the rows; OK writes them back to the competitors.

#include "program/competition/Competitor.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace qm {

class Membership;
class Prompter;
class Trace;
class cResult;

// What Initialise reads and tells.
struct PlayerNumbersSources {
    cResult* result = nullptr;          // required
    Membership* membership = nullptr;   // required
    Prompter* prompter = nullptr;       // required: the one question about differing numbers
    const Trace* trace = nullptr;       // the differences found; may be null
    std::function<void()> fileChanged;  // the results changed; may be empty
};

struct PlayerNumberRow {
    CompetitorPtr competitor;
    bool secondPlayer = false;
    QString identity;
    QString name;
    QString clubMember;  // "Yes" or "No"
    QString number;
    QString rate;  // "Yes" or "No"
};

class PlayerNumbersCheck {
public:
    // From Initialise until OK.
    bool Cancelled = true;
    // Grid row r (r >= 1; row 0 holds the headers) is rows[r - 1].
    std::vector<PlayerNumberRow> rows;

    // True only when every player ended with a number and none came from a name search.
    // Numbers replaced from or found in the store are stored on the competitors at once.
    bool Initialise(const PlayerNumbersSources& sources, bool showRate, bool checkDatabase);

    // ---- The grid's columns ----
    bool ClubMemberColumn() const { return clubMemberColumn_; }
    bool RateColumn() const { return showRate_; }
    int NumberColumn() const { return clubMemberColumn_ ? 3 : 2; }
    // -1 when not shown.
    int RateColumnIndex() const { return showRate_ ? NumberColumn() + 1 : -1; }
    QStringList Headers() const;
    // A row's cell text by column.
    QString Cell(int row, int column) const;

    // The single number the national list gives for a full name ("" for none or for
    // several): a first word of two characters or more and a surname of two or more.
    static QString NumberFromNameSearch(Membership& membership, const QString& name);

    // Every player's number takes its row's text as it stands; with the rate column, its
    // flag is set unless the row's text begins with "N".
    void OK();

private:
    void CheckRow(PlayerNumberRow& row, qint32 id, const PlayerNumbersSources& sources, bool checkDatabase);
    void StoreNumber(PlayerNumberRow& row, const QString& number) const;

    bool showRate_ = false;
    bool clubMemberColumn_ = false;
    QString competitorTitle_;
    // The differing-numbers question: 0 not asked, 1 Yes, 2 No.
    int replaceAnswer_ = 0;
    bool lookedUpByName_ = false;
};

}  // namespace qm
