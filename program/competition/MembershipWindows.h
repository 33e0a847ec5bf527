#pragma once
// The windows the players' membership checks open, as the results container
// reaches them: the question about one player whose number differs from the
// store's, and the review of every player against the club's members. The names
// windows (program/names/windows) implement it; tests fake it.

#include <QString>
#include <QtGlobal>

namespace qm {

class MembershipWindows {
public:
    virtual ~MembershipWindows() = default;
    // A player whose id in the file differs from the store's: true to take the
    // store's. Once the director ticks the window's repeat box, the last answer
    // is given without asking.
    virtual bool UseDatabaseNumber(const QString& name, qint32 inFile, qint32 inDatabase) = 0;
    // The verification dialog over the competition's named players, shown modally;
    // then the players' membership numbers go to the table terminals.
    virtual void ReviewMembership() = 0;
};

// Until the windows are there: a differing number makes the player a guest (the
// window's own first answer), and nothing is reviewed.
class NoMembershipWindows : public MembershipWindows {
public:
    bool UseDatabaseNumber(const QString&, qint32, qint32) override { return false; }
    void ReviewMembership() override {}
};

}  // namespace qm
