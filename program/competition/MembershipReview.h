#pragma once
// The verification dialog's own state: one row per named competitor, each player
// with an identity (a member, a guest or a new member), the proposals for players
// without an id, the regular-pair choice, the check for a member chosen twice, and
// OK, which writes the identities back and makes the new members and pairs.

#include "program/foundation/Text.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

namespace qm {

class Membership;
class Prompter;
class cResult;

enum class IdentityState { kNone = 0, kGuest = 1, kMember = 2, kNewMember = 3 };

struct ReviewIdentity {
    IdentityState state = IdentityState::kNone;
    qint32 id = -1;      // the current choice
    qint32 readId = -1;  // the competitor's when the dialog opened
    NameParts parts;
    QString memberName;
    bool hasSuggestion = false;
    qint32 suggestedId = -1;
    QString suggestedName;
    std::vector<qint32> nearMatches;
    bool matchesFetched = false;
    QString enteredName;
    bool twice = false;
};

struct ReviewRow {
    qint16 sectionAndNumber = 0;
    bool ew = false;
    QString idText;
    std::array<ReviewIdentity, 2> players;
    bool makeRegular = false;
};

class MembershipReview {
public:
    MembershipReview(cResult& result, Membership& membership, Prompter& prompter);

    // Fills the rows; false when there is nothing to review (text mode, no names).
    bool Initialise();
    bool Individual() const;
    QStringList Headings() const;
    const std::vector<ReviewRow>& Rows() const { return rows_; }
    int PlayersPerRow() const { return Individual() ? 1 : 2; }

    // ---- What a cell shows ----
    QString CellText(int row, int player) const;
    bool Bold(int row, int player) const;
    // 0 no pair of members, 1 a regular pair already, 2 members that are not yet one.
    int RegularState(int row) const;
    QString RegularText(int row) const;
    bool AnyTwice() const;

    // ---- The pop-up menu's commands ----
    bool CanShowAllMatches(int row, int player);
    const std::vector<qint32>& NearMatches(int row, int player);
    bool CanAccept(int row, int player) const;
    QString AcceptCaption(int row, int player) const;
    void Accept(int row, int player);
    void SetState(int row, int player, IdentityState state);
    void ChooseMember(int row, int player, qint32 id);
    void AcceptAll();
    void AllNew();
    // A press in the Regulars cell: the left button sets the choice, the right toggles it.
    void RegularPressed(int row, bool rightButton);

    // Confirms the new members and writes everything back; false keeps the dialog
    // open (the new members have become guests).
    bool OK();

private:
    void InitIdentity(ReviewIdentity& identity, qint32 id, const QString& name);
    void FetchMatches(ReviewIdentity& identity);
    void TwiceCheck();
    ReviewIdentity* At(int row, int player);
    bool ConfirmNewMembers();
    void Apply();

    cResult& result_;
    Membership& membership_;
    Prompter& prompter_;
    std::vector<ReviewRow> rows_;
};

}  // namespace qm
