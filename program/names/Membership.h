#pragma once
// The club membership gateway: the one way the program reaches the club's members,
// partnerships, handicaps, strata, national numbers and the posting of results, over
// the club database (database mode) or the text lists (text mode). Start-up makes the
// program's; it lives until the program ends. Tests give it a store of their own.

#include "program/foundation/Seats.h"
#include "program/names/MembershipRecords.h"
#include "program/names/MembershipStore.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class FolderMap;
class Prompter;
class Registry;
class Trace;

inline const QString kClubDatabaseBusyTitle = QStringLiteral("Club Database Busy");

// Where the club database is made on first use, and text mode keeps its lists:
// "Database" in the personal Bridge folder.
QString ClubDataFolder(const FolderMap& folders);

class Membership : public MemberNameSource {
public:
    // Start-up: the club database in the per-user "DB Folder", else in dataFolder,
    // made there when missing; text mode with the lists of dataFolder when the start
    // asked for no database or the database cannot be made or opened.
    Membership(const Registry& registry, const Trace& trace, const QString& dataFolder, bool noClubDatabase);
    // Over a store of the caller's (databaseMode: the store is the club database).
    Membership(const Registry& registry, const Trace& trace, std::unique_ptr<MembershipStore> store, bool databaseMode);
    ~Membership() override;
    Membership(const Membership&) = delete;
    Membership& operator=(const Membership&) = delete;

    // ---- Mode and store ----
    // The database library was made (at start-up or by SwitchDatabase).
    bool MembershipLibraryPresent() const { return libraryPresent_; }
    // Moves to database mode with the database in the folder; false when it cannot
    // be opened (the mode stays).
    bool SwitchDatabase(const QString& folder);
    // Works over the store from now on (databaseMode: the store is the club database).
    void UseStore(std::unique_ptr<MembershipStore> store, bool databaseMode);
    bool DatabaseMode() const { return databaseMode_; }
    QString DatabaseFolder() const { return store_->Folder(); }
    QString DatabaseFileName() const;
    // The club database's file in a folder (whether or not it is there).
    static QString DatabaseFileIn(const QString& folder);
    // The store in use (the import and the club database manager add to it).
    MembershipStore& Store() { return *store_; }
    // Who is asked when another program's update keeps the club database busy past a
    // short wait, for this store and every one used from now on; with none, the call
    // raises kClubDatabaseBusyText.
    void SetBusyHandler(ClubDatabaseBusyHandler* handler);
    ClubDatabaseBusyHandler* BusyHandler() const { return busy_; }
    // The director is asked, in a box offering Retry and Cancel (kClubDatabaseBusyTitle);
    // Cancel gives the call up with kCancelledError.
    void AskWhenBusy(Prompter& prompter);
    // While one lives, the director's box says what Cancel gives up: "Click Retry to try
    // again, or Cancel to " and the text given; "give up" outside every command that
    // names its own.
    class CancelGivesUp {
    public:
        CancelGivesUp(Membership& members, const QString& what);
        ~CancelGivesUp();
        CancelGivesUp(const CancelGivesUp&) = delete;
        CancelGivesUp& operator=(const CancelGivesUp&) = delete;

    private:
        Membership& members_;
        QString previous_;
    };

    // While one lives, a result update that ends (EndResultUpdate) stays open until Keep
    // commits it: a posting made for a results file whose save then fails is undone when
    // the hold goes unkept, so nothing is posted for it. Nothing without a gateway.
    class HeldPosting {
    public:
        explicit HeldPosting(Membership* members);
        ~HeldPosting();
        HeldPosting(const HeldPosting&) = delete;
        HeldPosting& operator=(const HeldPosting&) = delete;
        // Commits the update that ended while held, if one did; raises as the store does.
        void Keep();

    private:
        Membership* members_;
    };

    // ---- Members ----
    // flag true: the full name must match; false: its first and last words.
    qint32 FindMember(const QString& name, bool flag);
    // Members whose names are near the name, best first.
    std::vector<qint32> FindNearestMatches(const QString& name);
    qint32 AddNewMember(const QString& first, const QString& middle, const QString& last, double parScore);
    // Stores the member's national number; a number another member holds is ignored,
    // and a failure of the store raises.
    void SetEBUNumber(qint32 id, const QString& number);
    QString GetEBUNumber(qint32 id);
    bool AddRegularPair(qint32 id1, qint32 id2);
    // True for a stored partnership; pairName and parScore then hold its own.
    bool IsRegularPair(qint32 id1, qint32 id2, QString& pairName, double& parScore);
    // Formats 1-3 the name parts, 6 first and last, 7 the full name, 9 first name or
    // nickname, 10 "Last, First Middle".
    QString GetMemberName(qint32 id, qint32 format, const QString& defaultText) const override;
    // The member who has that club number; the number itself in text mode.
    qint32 EnteredNumberToClubNumber(qint32 number);
    QString GetPairName(qint32 id1, const QString& name1, qint32 id2, const QString& name2, qint32 format,
                        bool transferSurname, bool flag);
    QString ClubName() const;
    // The club's name as last read or stored; none while it has not been read since the
    // store was put in use (another program's update held the club database at every
    // try). While none is held, each call tries a read, briefly and never asking. What
    // writes files uses it, so that a save never waits on the club database.
    std::optional<QString> HeldClubName() const;
    // Reads the club's name again, briefly and never asking; false when the club
    // database did not answer (the name held stays as it was).
    bool RefreshClubName() const;
    // Storing another name keeps the old one as a past name (WasClubEverCalled).
    void SetClubName(const QString& name);
    // The club's id with its national body (the pay-to-play report's); empty in text mode.
    QString ClubID() const;
    // Stores the club's id in the club database; text mode keeps none.
    void SetClubID(const QString& id);
    bool WasClubEverCalled(const QString& name) const;
    qint16 GetStratum(qint32 id);
    void SetStratum(qint32 id, qint16 stratum);
    double GetHandicap(qint32 id);
    void SetHandicap(qint32 id, double parScore);
    void DeleteMember(qint32 id);
    void DeletePair(qint32 id1, qint32 id2);
    std::vector<MemberListing> AllMembers(qint32 format);
    std::vector<PartnershipListing> AllPartnerships(qint32 format);
    // The national membership list the store holds; empty in text mode.
    std::vector<NationalRecord> NationalList(qint32 format);

    // ---- Posting results ----
    // The competition id; below 1 when the competition cannot be stored. Begins one
    // update that EndResultUpdate keeps and AbandonResultUpdate undoes whole; posting
    // the same name and date again replaces the earlier results.
    qint32 SetCompetition(const CompetitionPosting& competition);
    void UpdateResult(qint32 competitionId, const ResultPosting& result);
    void EndResultUpdate(qint32 competitionId);
    void AbandonResultUpdate(qint32 competitionId);

    // ---- Handicaps ----
    double CalculateHandicap(qint32 id1, qint32 id2, const HandicapEvent& event);
    bool EvenwrightDisabled() const;
    void SetEvenwrightDisabled(bool disabled);
    // The stored options; nullptr in text mode.
    const EvenwrightSettings* EvenwrightOptions() const;
    void SetEvenwrightOptions(const EvenwrightSettings& options);
    void RecalculateAllHandicaps();

    // ---- Checks, saving, e-mail, the national list ----
    // A player read from a results file: see Membership.cpp.
    qint32 CheckMembershipID(qint32 id, const QString& name, double parScore, bool& leftClub);
    bool IsValidMembershipID(qint32 id);
    // Text mode writes its lists.
    void Save() { store_->Save(); }
    QString GetEmailAddress(qint32 id);
    QStringList GetAllEmailAddresses();
    std::vector<NationalRecord> SearchEBUList(const QString& first, const QString& surname);

private:
    void TextMode(const QString& folder);
    // What read gives, asking nobody and waiting at most waitMs for another program's
    // update; none when the database did not answer (traced).
    template <class Read>
    auto WithoutAsking(Read read, int waitMs) const -> std::optional<decltype(read())>;
    // A text of the member; "" for a guest, an unknown member or a store error. A read
    // the busy database kept off is raised: it is not an empty text.
    QString MemberText(qint32 id, QString MemberRecord::*field);
    // The stored handicap of a pair: a regular pair's own, else the mean of the two.
    double StoredHandicap(qint32 id1, qint32 id2, bool individual);
    double Evenwright(qint32 id1, qint32 id2, const HandicapEvent& event);
    std::vector<HandicapResult> CountedResults(qint32 member, const HandicapEvent& event);
    double MemberHandicap(qint32 member, const HandicapEvent& event);

    const Registry& registry_;
    const Trace& trace_;
    // Made before the store, gone after it: the store may ask it until then.
    std::unique_ptr<ClubDatabaseBusyHandler> busyBox_;
    std::unique_ptr<MembershipStore> store_;
    ClubDatabaseBusyHandler* busy_ = nullptr;
    // What Cancel at the director's box gives up (CancelGivesUp).
    QString cancelGivesUp_;
    // A HeldPosting lives; an update ended while it does waits for its Keep.
    bool holdPosting_ = false;
    bool postingHeld_ = false;
    bool databaseMode_ = false;
    bool libraryPresent_ = false;
    mutable std::unique_ptr<EvenwrightSettings> options_;
    // The club's name as last read or stored; none until read from this store.
    mutable std::optional<QString> clubName_;
};

// A member's name in a format: 1-3 the parts, 6 "First Last", 7 "First Middle Last",
// 9 the nickname or the first name, 10 "Last, First Middle".
QString FormatMemberName(const MemberRecord& member, qint32 format);

}  // namespace qm
