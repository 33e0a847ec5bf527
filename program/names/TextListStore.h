#pragma once
// Text mode's members: "Individuals.txt" and "Pair Names.txt" in one folder,
// tab-separated Windows-1252, read whole when made and written atomically by Save.
// Individuals.txt holds one member a line (id, first, middle, last, nickname, national
// number, club, e-mail, handicap, stratum, left club 0 or 1) after lines that begin
// with "#" for the club's own values ("#meta", key, value; "#club", a past club name).
// Pair Names.txt holds one partnership a line: id 1, id 2, name, handicap.
// Text mode keeps no competitions.

#include "program/names/MembershipStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace qm {

inline const QString kIndividualsFile = QStringLiteral("Individuals.txt");
inline const QString kPairNamesFile = QStringLiteral("Pair Names.txt");

class TextListStore : public MembershipStore {
public:
    // Reads the lists of the folder; a missing list is empty.
    explicit TextListStore(const QString& folder);
    // Reads lists given as bytes (a line that is not a record is passed over).
    TextListStore(const QString& folder, const QByteArray& individuals, const QByteArray& pairs);

    QString Folder() const override { return folder_; }
    QString FileName() const override;

    std::optional<MemberRecord> Member(qint32 id) override;
    std::vector<MemberRecord> MembersNamed(const QString& first, const QString& last) override;
    std::vector<MemberRecord> MembersWithSurnameKey(const QString& key) override;
    std::optional<MemberRecord> MemberWithNationalNo(const QString& number) override;
    std::vector<MemberRecord> AllMembers() override;
    qint32 AddMember(const MemberRecord& member) override;
    void UpdateMember(const MemberRecord& member) override;
    void DeleteMember(qint32 id) override;

    std::optional<PartnershipRecord> Partnership(qint32 id1, qint32 id2) override;
    std::vector<PartnershipRecord> AllPartnerships() override;
    void SetPartnership(const PartnershipRecord& pair) override;
    void DeletePartnership(qint32 id1, qint32 id2) override;

    QString Meta(const QString& key) override;
    void SetMeta(const QString& key, const QString& value) override;
    void AddClubName(const QString& name) override;
    bool HasClubName(const QString& name) override;

    qint32 AddCompetition(const CompetitionPosting&) override { return 0; }
    void AddResult(qint32, const ResultPosting&) override {}
    std::vector<HandicapResult> HandicapResults(qint32) override { return {}; }

    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
    void Save() override;

    // The two lists as Save writes them.
    QByteArray IndividualsText() const;
    QByteArray PairNamesText() const;

private:
    void ReadIndividuals(const QByteArray& bytes);
    void ReadPairs(const QByteArray& bytes);

    QString folder_;
    std::map<qint32, MemberRecord> members_;
    std::map<std::pair<qint32, qint32>, PartnershipRecord> pairs_;
    std::map<QString, QString> meta_;
    QStringList clubNames_;
};

}  // namespace qm
