#pragma once
// The pay-to-play report's information, without widgets: club, organisation,
// competition title and description, venue, contact, charge code, the rateable flag,
// the play-data and club-number options and the report file. One record for the
// program, kept between reports; the report window (exports/windows/P2PInfoWindow) shows and
// edits it, the report writer reads it, and the results file carries its piece.
// Until the director confirms it (OK, or a results file that carries it), each
// Initialise fills it afresh from the settings and the competition.

#include "program/files/ResultsFileNeighbours.h"

#include <QDate>
#include <QString>

#include <vector>

namespace qm {

class Clock;
class Membership;
class Prompter;
class Registry;
class Trace;
class cCompetition;

// One entry of the charge-code list.
struct cP2PChargeCode {
    QString Code;
    QString Description;
};

// What Initialise reads besides the record.
struct P2PInfoSources {
    const Registry* registry = nullptr;         // required
    const cCompetition* competition = nullptr;  // required
    const Membership* membership = nullptr;     // none: the settings give the club
    const Clock* clock = nullptr;               // the charge codes' date; none: today
    const Trace* trace = nullptr;               // the charge-code file's notes
    QString chargeCodesFile;                    // "EBUChargeCodes.txt" in the shared data folder
    QString defaultP2PDirectory;                // the main window's report folder
};

// The fields the director must fill.
enum class P2PField { Organisation, ContactName, ClubName, ClubID, Title, Description, FileName };

class P2PReportInfo {
public:
    // The ten fields the results file carries.
    struct Fields {
        QString organisation, description, venue, contactName, contactPhone, contactEmail, clubName, clubId;
        qint16 rateable = 0;
        QString chargeCode;
        bool operator==(const Fields&) const = default;
    };

    P2PReportInfo();

    Fields fields;
    // The director confirmed the fields (OK, or a results file that carries them).
    bool optionsConfirmed = false;

    // ---- The window's fields besides the stored ten ----
    QString title;
    QString fileName;
    bool includeClubID = false;
    bool includePlayData = true;
    QString EventType = QStringLiteral("PAIRS");
    QString BoardEventType = QStringLiteral("PAIRS");
    // From Initialise until OK.
    bool Cancelled = true;

    bool ReportMode() const { return reportMode_; }
    QString Caption() const { return caption_; }
    bool Rateable() const { return fields.rateable != 0; }
    void SetRateable(bool rateable) { fields.rateable = rateable ? 1 : 0; }

    // ---- Charge codes ----
    static std::vector<cP2PChargeCode> BuiltInChargeCodes();
    // The list of a charge-code file's bytes (Windows-1252): code, blanks or tabs,
    // description; a line without a blank is traced and skipped.
    static std::vector<cP2PChargeCode> ParseChargeCodes(const QByteArray& bytes, const Trace* trace);
    // Before 1 July 2011 two codes; else the file's list when it exists, else the
    // built-in list. The first entry is chosen.
    void LoadChargeCodes(const QDate& today, const QString& path, const Trace* trace);
    const std::vector<cP2PChargeCode>& ChargeCodes() const { return chargeCodes_; }
    int ChargeIndex() const { return chargeIndex_; }
    void ChooseChargeCode(int index);
    // The chosen entry's code.
    QString GetChargeCode() const;

    // ---- Filling and checking ----
    // A new competition: the information is filled afresh at the next Initialise.
    void NewCompetition() { optionsConfirmed = false; }
    void Initialise(const P2PInfoSources& sources, bool reportMode, bool useAutoFolder, const QString& resultsFile,
                    bool forBridgewebs);
    // Sets EventType and BoardEventType, answers the long description and gives the
    // short kind.
    QString DescribeEvent(const cCompetition& competition, QString& shortKind);
    // The organisation (its initials when longer than 10 characters), "_", the date as
    // yymmdd, "_", the title and ".xml"; separators and control characters as "-".
    QString ImpliedFileName() const;
    // The organisation's default built from a club name: its words other than
    // "bridge" and "club", each capitalised, joined.
    static QString DefaultOrganisation(const QString& clubName);
    // The director typed a file name.
    void EditFileName(const QString& text);
    // The file name follows the implied name until the director edits it.
    void RefreshFileName();
    // The blank required fields among those the window shows: the event's only in
    // report mode.
    std::vector<P2PField> MissingFields() const;
    const QString& FieldText(P2PField field) const;
    // A typed field. A new club name carries the organisation made from it along,
    // unless the organisation was given otherwise.
    void SetFieldText(P2PField field, const QString& text);

    // OK: false when the director kept the window open (a handicapped competition
    // not to be rateable after all); otherwise stores the settings and confirms.
    bool Confirm(Prompter& prompter, const Registry& registry, cCompetition& competition, QString& defaultP2PDirectory);
    // The rateable box follows the competition's flag.
    void RateableChanged(const cCompetition& competition);

    // ---- The results-file piece: the ten fields ----
    void SaveP2PReportInfo(BinaryWriter& out, int version) const;
    // Reads the piece; unless discard, the action makes the fields current, confirmed,
    // and chooses the stored charge code (the first entry when it is no longer listed).
    CommitAction ReadP2PReportInfo(BinaryReader& in, int version, bool discard);
    // The action that leaves the fields unconfirmed (files without the piece).
    CommitAction ResetP2POptions();

private:
    void FillFromSettings(const P2PInfoSources& sources);
    // The entry of the stored code, else the first.
    void ChooseStoredChargeCode();

    std::vector<cP2PChargeCode> chargeCodes_;
    int chargeIndex_ = 0;
    bool chargeCodesLoaded_ = false;
    bool reportMode_ = true;
    bool fileNameEdited_ = false;
    QString reportFolder_;
    QString caption_ = QStringLiteral("P2P Report Information");
    QDate date_;
};

}  // namespace qm
