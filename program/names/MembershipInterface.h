#pragma once
// The program's membership gateway over the club database (database mode) or the
// text lists (text mode). Start-up makes one; it lives until the program ends.

#include "program/names/Membership.h"
#include "program/names/MembershipStore.h"

#include <QString>
#include <memory>

namespace qm {

class FolderMap;
class Registry;
class Trace;

// Where the club database is made on first use, and text mode keeps its lists:
// "Database" in the personal Bridge folder.
QString ClubDataFolder(const FolderMap& folders);

class cMembershipInterface : public Membership {
public:
    // Start-up: the club database in the per-user "DB Folder", else in dataFolder,
    // made there when missing; text mode with the lists of dataFolder when the start
    // asked for no database or the database cannot be made or opened.
    cMembershipInterface(const Registry& registry, const Trace& trace, const QString& dataFolder, bool noClubDatabase);
    // Over a store of the caller's (databaseMode: the store is the club database).
    cMembershipInterface(const Registry& registry, const Trace& trace, std::unique_ptr<MembershipStore> store,
                         bool databaseMode);
    ~cMembershipInterface() override;

    bool MembershipLibraryPresent() const override { return libraryPresent_; }
    bool SwitchDatabase(const QString& folder) override;
    bool DatabaseMode() const override { return databaseMode_; }
    QString DatabaseFolder() const override { return store_->Folder(); }
    QString DatabaseFileName() const override;

    qint32 FindMember(const QString& name, bool flag) override;
    std::vector<qint32> FindNearestMatches(const QString& name) override;
    qint32 AddNewMember(const QString& first, const QString& middle, const QString& last, double parScore) override;
    void SetEBUNumber(qint32 id, const QString& number) override;
    QString GetEBUNumber(qint32 id) override;
    bool AddRegularPair(qint32 id1, qint32 id2) override;
    bool IsRegularPair(qint32 id1, qint32 id2, QString& pairName, double& parScore) override;
    QString GetMemberName(qint32 id, qint32 format, const QString& defaultText) const override;
    qint32 EnteredNumberToClubNumber(qint32 number) override;
    QString GetPairName(qint32 id1, const QString& name1, qint32 id2, const QString& name2, qint32 format,
                        bool transferSurname, bool flag) override;
    QString ClubName() const override;
    void SetClubName(const QString& name) override;
    QString ClubID() const override;
    bool WasClubEverCalled(const QString& name) const override;
    qint16 GetStratum(qint32 id) override;
    void SetStratum(qint32 id, qint16 stratum) override;
    double GetHandicap(qint32 id) override;
    void SetHandicap(qint32 id, double parScore) override;
    void DeleteMember(qint32 id) override;
    void DeletePair(qint32 id1, qint32 id2) override;
    std::vector<MemberListing> AllMembers(qint32 format) override;
    std::vector<PartnershipListing> AllPartnerships(qint32 format) override;
    std::vector<NationalRecord> NationalList(qint32 format) override;

    qint32 SetCompetition(const CompetitionPosting& competition) override;
    void UpdateResult(qint32 competitionId, const ResultPosting& result) override;
    void EndResultUpdate(qint32 competitionId) override;
    void AbandonResultUpdate(qint32 competitionId) override;

    double CalculateHandicap(qint32 id1, qint32 id2, const HandicapEvent& event) override;
    bool EvenwrightDisabled() const override;
    void SetEvenwrightDisabled(bool disabled) override;
    const EvenwrightSettings* EvenwrightOptions() const override;
    void SetEvenwrightOptions(const EvenwrightSettings& options) override;
    void RecalculateAllHandicaps() override;

    qint32 CheckMembershipID(qint32 id, const QString& name, double parScore, bool& leftClub) override;
    bool IsValidMembershipID(qint32 id) override;
    void Save() override { store_->Save(); }
    QString GetEmailAddress(qint32 id) override;
    QStringList GetAllEmailAddresses() override;
    std::vector<NationalRecord> SearchEBUList(const QString& first, const QString& surname) override;

    // The store in use (the import and the club database manager add to it).
    MembershipStore& Store() { return *store_; }

private:
    void TextMode(const QString& folder);
    // A text of the member; "" for a guest, an unknown member or a store error.
    QString MemberText(qint32 id, QString MemberRecord::*field);
    // The stored handicap of a pair: a regular pair's own, else the mean of the two.
    double StoredHandicap(qint32 id1, qint32 id2, bool individual);
    double Evenwright(qint32 id1, qint32 id2, const HandicapEvent& event);
    std::vector<HandicapResult> CountedResults(qint32 member, const HandicapEvent& event);
    double MemberHandicap(qint32 member, const HandicapEvent& event);

    const Registry& registry_;
    const Trace& trace_;
    std::unique_ptr<MembershipStore> store_;
    bool databaseMode_ = false;
    bool libraryPresent_ = false;
    mutable std::unique_ptr<EvenwrightSettings> options_;
};

// A member's name in a format: 1-3 the parts, 6 "First Last", 7 "First Middle Last",
// 9 the nickname or the first name, 10 "Last, First Middle".
QString FormatMemberName(const MemberRecord& member, qint32 format);

}  // namespace qm
