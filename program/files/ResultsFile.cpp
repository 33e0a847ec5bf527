#include "program/files/ResultsFile.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Archive.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoringMethods.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"
#include "program/foundation/CompetitionDate.h"
#include "program/competition/MasterPoints.h"
#include "program/files/EventModel.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFileExtras.h"
#include "program/movements/Movement.h"
#include "program/names/Membership.h"
#include "program/scoring/ScoringSwitch.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace qm {

namespace {

const QString kFrame = QStringLiteral("frmMain");
const QString kReader = QStringLiteral("ReadResultsFromFile");
const QString kMovementReader = QStringLiteral("ReadResults");

QString Signature(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kOldPairsSignature = Signature(kResultsFileSignatures[0]);
const QString kPairsSignature = Signature(kResultsFileSignatures[1]);
const QString kIndividualSignature = Signature(kResultsFileSignatures[2]);
const QString kOldIndividualSignature = Signature(kResultsFileSignatures[3]);

const QString kBlankLine = QStringLiteral("\r\n\r\n");

// Cancel at the master-point question: the read ends without a message.
struct ReadCancelled {};

// What Cancel gives up at the busy club database's box while a file is read.
const QString kOpenWithoutClubCheck =
    QStringLiteral("open the file now: its club and membership numbers are checked once the club database is free");

// The club the file being written records. While the file's own club check waits, the
// club the file was read with: its players still hold that club's numbers. Otherwise
// the name the gateway holds, so that a save or an auto-save never waits on another
// program's update of the club database; "" while that name has not been read, which
// only an event made in this run can meet (a file read has had its club checked).
QString FiledClubNameOf(EventModel& e)
{
    if (e.clubCheck)
        return e.clubCheck->filedClub;
    const Membership* members = e.result.services().membership;
    return members ? members->HeldClubName().value_or(QString()) : QString();
}

Error Damage(const QString& what)
{
    return Error::User(kReader, what);
}

// Runs one piece of the read; an error from inside it names the piece, and a read
// past the end says where the file ends. The frame's own refusals pass unchanged.
template <class P, class F>
auto InPiece(const BinaryReader& in, const P& placeOf, F&& read)
{
    try {
        return read();
    } catch (const Error& e) {
        if (e.source() == kFrame || e.source() == kMovementReader)
            throw;
        // The place may be given as the text or as a call that makes it.
        QString place;
        if constexpr (std::is_invocable_v<P>)
            place = placeOf();
        else
            place = placeOf;
        if (e.number() == err::InputPastEndOfFile)
            throw Error(e.number(), kReader,
                        place + QStringLiteral(": the file ends unexpectedly at byte ") + QString::number(in.size()));
        if (e.source() == kReader && e.description().startsWith(place))
            throw;
        throw Error(e.number(), e.source(), place + QStringLiteral(": ") + e.description());
    }
}

QString OutsideBound(const FiledCount& bound, int value)
{
    return QStringLiteral("%1 %2 is outside %3 to %4")
        .arg(QLatin1String(bound.what))
        .arg(value)
        .arg(bound.low)
        .arg(bound.high);
}

// A count read, within the bounds every file the writer makes keeps.
int CheckedCount(int value, const FiledCount& bound)
{
    if (value < bound.low || value > bound.high)
        throw Damage(OutsideBound(bound, value));
    return value;
}

// The writer's refusal of an event its reader would not take back.
Error CannotHold(const QString& why)
{
    return Error::User(kFrame,
                       QStringLiteral("The event cannot be saved, for a results file cannot hold it: ") + why + u'.');
}

// A count to write, refused unless the reader will take it back; placeOf() names where
// it stands, asked only for a refusal (a file holds many thousands of boards).
template <typename PlaceOf>
qint16 Filed(int value, const FiledCount& bound, const PlaceOf& placeOf)
{
    if (value < bound.low || value > bound.high) {
        const QString place = placeOf();
        throw CannotHold((place.isEmpty() ? QString() : place + QStringLiteral(": ")) + OutsideBound(bound, value));
    }
    return static_cast<qint16>(value);
}

qint16 Filed(int value, const FiledCount& bound)
{
    return Filed(value, bound, [] { return QString(); });
}

QString SessionPlace(int session, int section)
{
    return QStringLiteral("Movement of section %1 in session %2").arg(section).arg(session);
}

// ---- Writing ----

void CheckVersionLimits(const cCompetition& c, int version)
{
    if (version < 0 || version > kResultsFileVersion)
        throw Error::Runtime(err::InvalidProcedureCall, kFrame);
    const int sessions = c.NumberOfSessions();
    if (version < 16 && sessions > 1)
        throw Error::User(kFrame, QStringLiteral("The selected save format does not support multi-session events."));
    if (version < 24)
        for (int s = 2; s <= sessions; ++s)
            if (c.NumberOfSections(static_cast<qint16>(s)) != c.NumberOfSections(1))
                throw Error::User(kFrame, QStringLiteral("The selected save format does not support different "
                                                         "numbers of sections in different sections"));
    if (version <= 10 && c.NumberOfSections(1) > 1)
        throw Error::User(kFrame,
                          QStringLiteral("You cannot save multi-section results using the selected save file format."));
}

qint16 OptionFlags(const EventModel& e)
{
    const cCompetition& c = e.competition;
    int flags = StoredScoring(e.result.Scoring());  // the low two bits
    if (c.ForcedMitchell())
        flags |= 0x0004;
    if (c.BarometerEntryOrder)
        flags |= 0x0008;
    if (c.NameFormat == 10)
        flags |= 0x0010;
    if (!c.TransferSurname)
        flags |= 0x0020;
    if (!c.RecordInDatabase)
        flags |= 0x0040;
    if (!c.IncludeInHandicaps)
        flags |= 0x0080;
    if (!c.UniqueNumbersAcrossSections())
        flags |= 0x0100;
    if (c.QualiFinal)
        flags |= 0x0200;
    if (c.AdditiveHandicaps)
        flags |= 0x0800;
    if (c.ACBLPairsScoring)
        flags |= 0x1000;
    if (e.result.SwissAvoidRematches())
        flags |= 0x2000;
    return static_cast<qint16>(flags);
}

void ArchiveBoolean(BinaryWriter& out, bool value)
{
    ArchiveInteger(out, value ? -1 : 0);
}

void WriteOldCompetitorList(BinaryWriter& out, const EventModel& e, int version)
{
    for (const CompetitorPtr& competitor : e.result.GetCompetitorSet(0, 0, 0, -1, false)) {
        ArchiveInteger(out, ToInt16(competitor->OldStyleCompetitorNo(), kFrame));
        ArchiveString(out, competitor->Name(false, false, false));
        if (version >= 7)
            out.writeDouble(competitor->ParScore);
    }
    ArchiveInteger(out, 0);
}

void WriteMovement(BinaryWriter& out, EventModel& e, const ResultsFileServices& s, int section, int session,
                   int version)
{
    auto movement = std::dynamic_pointer_cast<cMovement>(e.competition.GetMovement(section, session));
    if (!movement) {
        movement = std::make_shared<cMovement>(MovementContext{&e.competition, s.registry, nullptr, &e.env});
        if (version >= 24) {
            movement->SetSessionNo(session);
            movement->SetSectionNo(section);
        }
    }
    movement->SaveMovementInfo(out, version);
}

void WriteMovements(BinaryWriter& out, EventModel& e, const ResultsFileServices& s, int version)
{
    cCompetition& c = e.competition;
    const int sessions = c.NumberOfSessions();
    if (version >= 24) {
        for (int session = 1; session <= sessions; ++session) {
            const int sections = c.NumberOfSections(static_cast<qint16>(session));
            ArchiveInteger(out, Filed(sections, kFiledSectionCount,
                                      [session] { return QStringLiteral("Session %1").arg(session); }));
            for (int section = 1; section <= sections; ++section) {
                ArchiveInteger(out, Filed(c.NumberOfTeams(session, section), kFiledTeamCount,
                                          [session, section] { return SessionPlace(session, section); }));
                WriteMovement(out, e, s, section, session, version);
            }
        }
        return;
    }
    for (int section = 1; section <= c.NumberOfSections(1); ++section) {
        if (version >= 19)
            ArchiveInteger(out, Filed(c.NumberOfTeams(1, section), kFiledTeamCount,
                                      [section] { return SessionPlace(1, section); }));
        for (int session = 1; session <= sessions; ++session)
            WriteMovement(out, e, s, section, session, version);
    }
}

// ---- Reading ----

struct Recognised {
    bool individual = false;
    int version = kResultsFileVersion;
};

// The signature and version; nullopt when the bytes are not a results file.
std::optional<Recognised> Recognise(BinaryReader& in)
{
    const QString signature = RestoreChars(in, 11, false);
    Recognised r;
    r.individual = signature.startsWith(QStringLiteral("Indiv"));
    if (signature == kPairsSignature || signature == kIndividualSignature) {
        r.version = InPiece(in, QStringLiteral("The file's version"), [&] { return int(RestoreInteger(in)); });
        // Only the old signatures stand for version 0.
        if (r.version < 1)
            throw Damage(QStringLiteral("The file's version %1 is not a version").arg(r.version));
        return r;
    }
    if (signature == kOldPairsSignature || signature == kOldIndividualSignature) {
        r.version = 0;
        return r;
    }
    return std::nullopt;
}

// What a read decides on the way and applies only when every piece has been read.
struct Stage {
    explicit Stage(Registry& registry, CompType type) : typeSettings(registry, type)
    {
        typeSettings.WriteThroughUpdates = false;
    }

    int version = kResultsFileVersion;
    bool individual = false;
    bool merging = false;
    bool image = false;  // reading the merge's copy of the current event: no questions
    // 0 not this club's, 1 nothing to match, 2 this club's; none while the check waits
    // on the busy club database.
    std::optional<int> clubMode = 1;
    QString filedClub;
    QString pastClubName;  // recorded as a past name of the club
    std::optional<int> teamsScoring;
    std::optional<ScoringMethod> filedScoring;  // the method the file's codes were written under
    cCompTypeRegSettings typeSettings;
    std::optional<QDate> date;
    std::optional<bool> swissAvoidRematches;
    QString wirelessDatabase;
    int boardsPerSet = 0;
    bool movementChanged = false;
    QStringList warnings;
    std::vector<CommitAction> commits;
    const std::vector<TeamCaptain>* captains = nullptr;  // the captains the file names
    std::map<int, std::vector<int>> teamCounts;          // session -> each section's filed team count
};

void ReadOldCompetitorList(BinaryReader& in, EventModel& e, int version, bool forcedMitchell)
{
    for (;;) {
        qint16 number = RestoreInteger(in);
        if (number < 1)
            return;
        const bool ew = SplitThousandFlag(number, forcedMitchell);
        CompetitorPtr competitor = e.result.MakeSureCompetitorExists(number, ew);
        competitor->CompetitorName(RestoreString(in));
        competitor->ParScore = version >= 7 ? in.readDouble() : 50.0;
    }
}

// The header's fields as read, for the steps that apply them.
struct FiledHeader {
    QString club;
    QDate date;
    QString name;
    qint32 sortOrder = 0;
    int flags = 0;
    int nameFormat = 9;
    bool notRecorded = false;
    bool notInHandicaps = false;
    bool forcedMitchell = false;
    bool unique = true;
    qint32 impMethod = 1;
    qint32 level = 0;
    qint32 colour = 0;
    QString optionText;
    std::optional<int> extremes;
};

// The club, the extended options, the date and the name (files of version 9 on).
void ReadFiledIdentity(BinaryReader& in, Stage& st, FiledHeader& h)
{
    if (st.version < 9)
        return;
    h.club = RestoreString(in);
    if (st.version <= 16)
        st.typeSettings.ExtendedOption(QStringLiteral("XD"), RestoreInteger(in) == 0);
    else
        st.typeSettings.RestoreExtendedOptions(in);
    const std::optional<QDate> filed = SerialToDate(in.readDouble());
    if (!filed)
        throw Damage(QStringLiteral("The competition date is not a date"));
    h.date = *filed;
    h.name = RestoreString(in);
}

// Whether the file's club is this one (2), is not (0), or there is nothing to match (1);
// a club name not known asks, and a yes records it as a past name of the club
// (pastClubName). Raises when the club database cannot be read.
int FiledClubMode(Prompter& prompter, EventModel& e, const QString& filedClub, QString& pastClubName)
{
    Membership* members = e.result.services().membership;
    const QString currentClub = members ? members->ClubName() : QString();
    if (filedClub.isEmpty() || currentClub.isEmpty())
        return 1;
    // A file whose full texts were lost holds the club's name in base letters.
    if (members->WasClubEverCalled(filedClub)
        || (filedClub != currentClub && filedClub == cp1252::Readable(currentClub)))
        return 2;
    const QString text =
        QStringLiteral("The club name in the file was not recognised.") + kBlankLine
        + QStringLiteral("Filed club name:") + kBlankLine + filedClub + kBlankLine
        + QStringLiteral("Do you nevertheless wish to treat it as pertaining to ") + currentClub + QStringLiteral("?")
        + kBlankLine
        + QStringLiteral(
            "If you choose Yes, the name will be added to the list of past names of this club and "
            "membership numbers in the file will be matched to the current membership database.  Any "
            "unrecognised membership numbers in the file will result in a new club member being created.");
    if (prompter.ask(QStringLiteral("Club Name Mismatch"), text, MsgIcon::Question, MsgButtons::YesNo, 2)
        == MsgAnswer::Yes) {
        pastClubName = filedClub;
        return 2;
    }
    return 0;
}

// The club check while the file is read; while another program's update keeps the club
// database busy (and the director gave up waiting), it waits, and the file opens.
void ChooseFiledClubMode(Stage& st, const ResultsFileServices& s, EventModel& e, const QString& filedClub)
{
    st.filedClub = filedClub;
    if (st.image || filedClub.isEmpty()) {
        st.clubMode = 1;
        return;
    }
    try {
        st.clubMode = FiledClubMode(*s.prompter, e, filedClub, st.pastClubName);
    } catch (const Error& error) {
        if (!IsClubDatabaseBusy(error))
            throw;
        st.clubMode.reset();
    }
}

// The sort order, the flags and the name format.
void ReadFiledFlags(BinaryReader& in, Stage& st, FiledHeader& h)
{
    const int v = st.version;
    h.sortOrder = v >= 2 ? in.readI32() : 0;
    h.flags = v >= 4 ? static_cast<quint16>(RestoreInteger(in)) : 0;
    h.nameFormat = v >= 26 ? RestoreInteger(in) : (h.flags & 0x10 ? 10 : 9);
    st.filedScoring = ScoringFromStored(h.flags & 3);

    // Files with the extended options carry the director's codes there; the flags
    // then say only how this event was left out, which also happens without a club
    // database, and must not add codes to the machine's list.
    h.notRecorded = (h.flags & 0x40) != 0;
    h.notInHandicaps = (h.flags & 0x80) != 0;
    if (v < 17) {
        if (h.notRecorded)
            st.typeSettings.ExtendedOption(QStringLiteral("XD"), true);
        if (h.notInHandicaps)
            st.typeSettings.ExtendedOption(QStringLiteral("XH"), true);
    }
    h.forcedMitchell = (h.flags & 0x04) != 0;
    h.unique = (h.flags & 0x100) == 0;
}

// A merge checks the filed format against the event's, asking whether to go on when
// they differ; an open takes the filed one.
void TakeFiledFormat(EventModel& e, const Stage& st, const ResultsFileServices& s, const FiledHeader& h, int sections)
{
    cCompetition& c = e.competition;
    if (!st.merging) {
        c.SetFormat(st.individual, h.forcedMitchell, 0, 0);
        return;
    }
    try {
        c.CheckFormat(st.individual, h.forcedMitchell, sections, h.unique);
    } catch (const Error& mismatch) {
        const QString refusal =
            QStringLiteral("You cannot merge the filed results into the existing ones.  ") + mismatch.description();
        // Individual and pairs lines are different records: no answer can join them.
        if (st.individual != c.Individual())
            throw Error::User(kFrame, refusal);
        const QString text =
            QStringLiteral("The filed results are for a different competition format: ") + mismatch.description()
            + kBlankLine + QStringLiteral("Are you sure you wish to merge these results into the current competition?");
        if (s.prompter->ask(QStringLiteral("Competition Format Mismatch"), text, MsgIcon::Question, MsgButtons::YesNo,
                            2)
            != MsgAnswer::Yes)
            throw Error::User(kFrame, refusal);
    }
}

// The IMP method and its extremes, the master-point level, colour and options; a
// teams file then gives its scoring method and pairs per team.
void ReadFiledScoring(BinaryReader& in, EventModel& e, Stage& st, FiledHeader& h)
{
    const int v = st.version;
    cCompetition& c = e.competition;
    if (v >= 6) {
        h.impMethod = in.readI32();
        if (v >= 25 && h.impMethod == 3)
            h.extremes = RestoreInteger(in);
        h.level = in.readI32();
    }
    if (v >= 23)
        h.colour = in.readI32();
    if (v >= 30)
        h.optionText = RestoreString(in);
    if (h.impMethod != 5)
        return;
    if (v < 13) {
        if (!st.merging)
            c.SetFormat(false, h.forcedMitchell, 2, 0);
        return;
    }
    c.TeamsScoringMethod = TeamsScoringFromStored(RestoreInteger(in));
    st.teamsScoring = StoredTeamsScoring(c.TeamsScoringMethod);
    int pairsPerTeam = CheckedCount(RestoreInteger(in), kFiledPairsPerTeam);
    pairsPerTeam = std::max(2, pairsPerTeam - pairsPerTeam % 2);
    if (!st.merging)
        c.SetFormat(false, h.forcedMitchell, pairsPerTeam, 0);
}

// The governing body of the filed master-point level; with no calculator for it the
// director may go on without master points, or cancel the read.
void TakeFiledMasterPointsBody(EventModel& e, const Stage& st, const ResultsFileServices& s, FiledHeader& h)
{
    cCompetition& c = e.competition;
    if (h.level == 0) {
        c.GoverningBodyAcronym = QStringLiteral("EBU");
        return;
    }
    if (st.image)
        return;
    if (const std::optional<QString> acronym =
            s.masterPoints ? s.masterPoints->CalculatorAcronymFor(h.level) : std::nullopt) {
        c.GoverningBodyAcronym = *acronym;
    } else if (s.prompter->ask(QStringLiteral("Unsupported Master Point Type"),
                               QStringLiteral("The current computer does not have a suitable Master Point "
                                              "calculation plug-in installed on it for this type of "
                                              "competition"),
                               MsgIcon::Information, MsgButtons::OKCancel)
               == MsgAnswer::OK) {
        h.level = 0;
        h.colour = 0;
    } else {
        throw ReadCancelled{};
    }
}

// An open takes the rest of the header into the event; a merge keeps the event's own.
void TakeFiledSettings(EventModel& e, Stage& st, const ResultsFileServices& s, FiledHeader& h)
{
    cCompetition& c = e.competition;
    e.result.SetSortOrder(h.sortOrder);
    const std::optional<ScoringMethod> scoring = ScoringFromStored(h.flags & 3);
    if (scoring == ScoringMethod::kImps) {
        e.result.SetScoring(ScoringMethod::kImps);
        e.result.PrivilegedSetImpCalculationMethod(h.impMethod);
    } else if (scoring == ScoringMethod::kAggregate) {
        e.result.SetScoring(ScoringMethod::kAggregate);
    }
    c.QualiFinal = (h.flags & 0x200) != 0;
    c.BarometerEntryOrder = (h.flags & 0x08) != 0;
    c.TransferSurname = (h.flags & 0x20) == 0;
    c.NameFormat = h.nameFormat;
    TakeFiledMasterPointsBody(e, st, s, h);
    e.result.MasterPointsLevel = h.level;
    e.result.DefaultMasterPointsColour = h.colour;
    e.result.MPCalcOptionString = h.optionText;
    st.date = h.date;
    st.typeSettings.ImplementExtendedOptions(c.RecordInDatabase, c.IncludeInHandicaps);
    c.RecordInDatabase = c.RecordInDatabase && !h.notRecorded;
    c.IncludeInHandicaps = c.IncludeInHandicaps && !h.notInHandicaps;
    c.SetUniqueNumbersAcrossSections(h.unique);
    // What the file holds besides: the name, the extremes left out of the datum,
    // additive handicaps and Swiss rematches.
    c.SetName(h.name);
    if (h.extremes)
        e.result.SetExtremesToIgnore(*h.extremes);
    c.AdditiveHandicaps = (h.flags & 0x0800) != 0;
    st.swissAvoidRematches = (h.flags & 0x2000) != 0;
}

void ReadHeader(BinaryReader& in, EventModel& e, Stage& st, const ResultsFileServices& s, int& sections, int& sessions,
                const QDate& fileDate)
{
    cCompetition& c = e.competition;
    const int v = st.version;
    sections = v >= 11 && v <= 23 ? CheckedCount(RestoreInteger(in), kFiledSectionCount) : 1;
    sessions = v >= 16 ? CheckedCount(RestoreInteger(in), kFiledSessionCount) : 1;

    FiledHeader h;
    h.date = fileDate;
    ReadFiledIdentity(in, st, h);
    ChooseFiledClubMode(st, s, e, h.club);
    ReadFiledFlags(in, st, h);
    TakeFiledFormat(e, st, s, h, sections);
    ReadFiledScoring(in, e, st, h);

    // After the format: setting one takes the scoring rule from this machine's options.
    c.ACBLPairsScoring = (h.flags & 0x1000) != 0;

    const bool handicapped = v >= 7 && RestoreInteger(in) != 0;
    if (e.result.IsEmpty(true))
        c.IsHandicapped = handicapped;
    if (!st.merging)
        TakeFiledSettings(e, st, s, h);

    RestoreString(in);  // the date as it was shown
}

// A merged file's assigned scores, written under another scoring method than the
// event's, are carried to the event's; one the event's method cannot hold refuses the
// merge. Nothing to do for an open, which takes the file's method.
template <class P>
std::function<void(cScoreLine&)> MergedLineCarry(const EventModel& e, const Stage& st, const P& place)
{
    const ScoringMethod held = e.result.Scoring();
    if (!st.merging || !st.filedScoring || *st.filedScoring == held)
        return {};
    return [from = *st.filedScoring, held, &place](cScoreLine& line) {
        try {
            for (int seat = 1; seat <= 4; ++seat)
                line.SetAward(seat, CarriedAwardCode(line.Award(seat), from, held));
        } catch (const Error& refusal) {
            throw Error::User(kFrame, QStringLiteral("You cannot merge the filed results into the existing ones.  ")
                                          + place() + QStringLiteral(": ") + refusal.description());
        }
    };
}

void ReadBoards(BinaryReader& in, EventModel& e, Stage& st, const ResultsFileServices& s, int sessions)
{
    const int v = st.version;
    std::optional<BoardConflictAnswer::Choice> remembered;
    RestoredTexts texts;  // contracts and lead cards repeat from board to board
    LineSlab slab;        // the boards' lines, a run of boards in one allocation
    for (;;) {
        // A board number below 1 ends the list; the session and box follow a board's number.
        BoardRecordKey key;
        key.boardNo = InPiece(in, QStringLiteral("The board list"), [&] { return RestoreInteger(in); });
        if (key.boardNo < 1)
            return;
        InPiece(
            in, [&key] { return QStringLiteral("Board %1").arg(key.boardNo); },
            [&] {
                key.sessionNo = v >= 16 ? RestoreInteger(in) : qint16(1);
                key.boxNo = v >= 20 ? RestoreInteger(in) : qint16(0);
            });
        // Made only when needed: there may be many thousands of boards.
        auto place = [&key] { return QStringLiteral("Board %1 of session %2").arg(key.boardNo).arg(key.sessionNo); };
        InPiece(in, place, [&] {
            if (key.sessionNo < 1 || key.sessionNo > sessions)
                throw Damage(place() + QStringLiteral(": the session is outside the file's %1").arg(sessions));
            if (key.boxNo < kFiledBoardBox.low || key.boxNo > kFiledBoardBox.high)
                throw Damage(place()
                             + QStringLiteral(": board box %1 is outside %2 to %3")
                                   .arg(key.boxNo)
                                   .arg(kFiledBoardBox.low)
                                   .arg(kFiledBoardBox.high));
            BoardPtr board = e.result.Board(key.boardNo, key.boxNo, key.sessionNo, false);
            bool keep = true;
            bool discard = false;
            if (!board) {
                // Just looked for and not there: made without looking again.
                board = e.result.NewBoard(key.boardNo, key.boxNo, key.sessionNo, true);
            } else if (BoardOf(*board).HasBeenPlayed()) {
                BoardConflictAnswer::Choice choice;
                if (remembered) {
                    choice = *remembered;
                } else {
                    const BoardConflictAnswer answer = s.host->AskBoardConflict(
                        QStringLiteral("Scores already entered for ")
                        + BoardDescription(e.competition, key.boardNo, key.boxNo, key.sessionNo));
                    choice = answer.choice;
                    if (answer.sameEveryTime)
                        remembered = choice;
                }
                keep = choice != BoardConflictAnswer::Overwrite;
                discard = choice == BoardConflictAnswer::Ignore;
            }
            if (discard) {
                cBoard(e.env).IgnoreResult(in, v);
                return;
            }
            cBoard& target = BoardOf(*board);
            target.Recover(in, keep, v, st.warnings, &texts, MergedLineCarry(e, st, place), &slab);
            // Competitor numbers are never negative; the competitor list and the writer
            // rely on it.
            if (const auto bad = target.LineNamingNegativeNumber())
                throw Damage(place()
                             + QStringLiteral(": line %1 names competitor %2").arg(bad->first).arg(bad->second));
        });
    }
}

void ReadMovements(BinaryReader& in, EventModel& e, Stage& st, const ResultsFileServices& s, int sections, int sessions)
{
    const int v = st.version;
    cCompetition& c = e.competition;
    // Read once for the file's movements rather than once for each.
    const qint16 boardsPerBox = cMovement::BoardsPerBoxSetting(e.result.services().registry);
    auto one = [&](int session, int section, int teams) {
        std::vector<int>& counts = st.teamCounts[session];
        counts.resize(std::max(counts.size(), static_cast<size_t>(section) + 1), 0);
        counts[static_cast<size_t>(section)] = teams;
        const QString place = SessionPlace(session, section);
        InPiece(in, place, [&] {
            if (ReadResults(in, v, session, section, st.merging, c.PairsPerTeam(), st.boardsPerSet, teams, st.warnings,
                            e, boardsPerBox))
                st.movementChanged = true;
        });
    };
    auto teamCount = [&](int session, int section) {
        return InPiece(in, SessionPlace(session, section),
                       [&] { return CheckedCount(RestoreInteger(in), kFiledTeamCount); });
    };
    (void)s;
    if (v < 24) {
        for (int section = 1; section <= sections; ++section) {
            const int teams = v >= 19 ? teamCount(1, section) : 0;
            for (int session = 1; session <= sessions; ++session)
                one(session, section, teams);
        }
        return;
    }
    for (int session = 1; session <= sessions; ++session) {
        const int count = InPiece(in, QStringLiteral("Session %1").arg(session),
                                  [&] { return CheckedCount(RestoreInteger(in), kFiledSectionCount); });
        for (int section = 1; section <= count; ++section)
            one(session, section, teamCount(session, section));
    }
}

// The captains the file names, each of its team when it is one of the team's members.
void TakeFiledCaptains(cCompetition& c, const Stage& st)
{
    if (!st.captains || c.PairsPerTeam() < 2)
        return;
    for (const TeamCaptain& filed : *st.captains)
        if (const TeamPtr team = c.Team(filed.team))
            team->SetCaptainNo(filed.captain);
}

// Everything after the signature and version.
void ReadBody(BinaryReader& in, EventModel& e, Stage& st, const ResultsFileServices& s, const QDate& fileDate)
{
    const int v = st.version;
    if (v > kResultsFileVersion)
        throw Error::User(kReader, QStringLiteral("The file was saved using a later version of this application.  "
                                                  "Please download the latest version of Quillmark.  At the time of "
                                                  "writing, this could be obtained from ")
                                       + kDownloadAddress);

    int sections = 1;
    int sessions = 1;
    InPiece(in, QStringLiteral("The header"), [&] { ReadHeader(in, e, st, s, sections, sessions, fileDate); });

    InPiece(in, QStringLiteral("The report information"), [&] {
        if (v < 35) {
            if (!st.merging && !st.image)
                st.commits.push_back(s.report->ResetP2POptions());
        } else {
            CommitAction action = s.report->ReadP2PReportInfo(in, v, st.merging);
            if (!st.image)
                st.commits.push_back(std::move(action));
            e.competition.P2POptionsViewed = v >= 36 && RestoreInteger(in) != 0;
        }
        if (v >= 37 && RestoreInteger(in) != 0)
            st.wirelessDatabase = RestoreString(in);
    });

    ReadBoards(in, e, st, s, sessions);

    const bool forcedMitchell = e.competition.ForcedMitchell();
    InPiece(in, QStringLiteral("The competitor list"), [&] {
        if (v >= 9)
            e.result.RestoreCompetitorInfo(in, v, forcedMitchell);
        else
            ReadOldCompetitorList(in, e, v, forcedMitchell);
        st.boardsPerSet = RestoreInteger(in);
    });

    ReadMovements(in, e, st, s, sections, sessions);

    e.competition.EnsureValidMovementsAllSections();
    InPiece(in, QStringLiteral("The director's adjustments"), [&] { e.adjustments.Restore(in, v, st.warnings); });
    if (v >= 15)
        InPiece(in, QStringLiteral("The team list"), [&] {
            e.competition.RestoreTeamList(in, v, st.merging);
            TakeFiledCaptains(e.competition, st);
            if (!st.merging)
                for (const auto& [session, counts] : st.teamCounts)
                    e.competition.PlaceUndrawnTeams(session, counts);
        });
    // Movements file their seats as team pairs from version 19; the pair numbers
    // follow from them once the teams are known. Older files hold the pair numbers
    // themselves, and no team pairs to take them from.
    if (v >= 19 && e.competition.PairsPerTeam() >= 1 && !st.merging) {
        cCompetition& c = e.competition;
        for (int session = 1; session <= c.NumberOfSessions(); ++session)
            for (int section = 1; section <= c.NumberOfSections(static_cast<qint16>(session)); ++section)
                if (auto m = std::dynamic_pointer_cast<cMovement>(c.GetMovement(section, session))) {
                    try {
                        m->PairNosFromTeamPairs();
                    } catch (const Error&) {
                    }
                }
    }
    if (v >= 38)
        InPiece(in, QStringLiteral("The play records"), [&] {
            CommitAction action = s.playRecords->RestoreLinData(in, st.merging);
            if (!st.image)
                st.commits.push_back(std::move(action));
        });
    else if (!st.merging && !st.image)
        st.commits.push_back(s.playRecords->ClearLinData());  // an older file has none
}

// What files do not hold, carried from the current event into its merge copy.
void CarryOver(const EventModel& live, EventModel& copy)
{
    copy.result.SetCurrentSession(live.result.CurrentSession());
    copy.result.SectionFilter = live.result.SectionFilter;
    copy.competition.GoverningBodyAcronym = live.competition.GoverningBodyAcronym;
    copy.competition.IsRateable = live.competition.IsRateable;
    copy.competition.SwissTeamsMaxRematches = live.competition.SwissTeamsMaxRematches;
    copy.competition.SetTeamMovementOptions(live.competition.TeamMovementOptions());
    copy.competition.SetRoundingDecimals(live.competition.RoundingDecimals());
    copy.competition.SetIMPRoundingDecimals(live.competition.IMPRoundingDecimals());
    const cCompetition& c = live.competition;
    for (int session = 1; session <= c.NumberOfSessions() && session <= copy.competition.NumberOfSessions(); ++session)
        for (int section = 1; section <= c.NumberOfSections(static_cast<qint16>(session))
                              && section <= copy.competition.NumberOfSections(static_cast<qint16>(session));
             ++section) {
            const MovementPtr old = c.GetOldMovement(session, section);
            if (!old)
                continue;
            cSectionInfo& target = copy.competition.GetSession(session).Section(section);
            const MovementPtr current = target.Movement();
            target.SetMovement(old->Clone());
            target.SetMovement(current);
        }
}

// A read that failed: shown under the reader's title, or handed to a caller that
// reports it in its own words.
void Refuse(const ResultsFileServices& s, const QString& title, const QString& text, const Error& cause)
{
    if (s.failure)
        *s.failure = cause;
    else
        s.prompter->warn(title, text);
}

void ShowReadError(const ResultsFileServices& s, const QString& fileName, const Error& e)
{
    Refuse(s, QStringLiteral("File Read Error"),
           QStringLiteral("Error whilst reading results from file ") + fileName + QStringLiteral(":") + kBlankLine
               + e.description(),
           e);
}

int SessionLines(const EventModel& e, int session)
{
    int lines = 0;
    for (const BoardPtr& board : *e.result.AllBoards)
        if (board->SessionNo() == session)
            lines += board->ScoreLines(0);
    return lines;
}

// Swiss pairs: a last session that is not Swiss is one the program added; it goes
// when it holds no results. True when it was deleted.
bool SettleSwissLastSession(EventModel& e, const ResultsFileServices& s)
{
    cCompetition& c = e.competition;
    const int last = c.NumberOfSessions();
    if (last < 2)
        return false;
    const MovementPtr first = c.GetMovement(1, 1);
    if (!first || !first->IsSwissPairs())
        return false;
    bool otherKind = false;
    for (int section = 1; section <= c.NumberOfSections(static_cast<qint16>(last)); ++section) {
        const MovementPtr m = c.GetMovement(section, last);
        if (m && !m->IsSwissPairs())
            otherKind = true;
    }
    if (!otherKind)
        return false;
    if (SessionLines(e, last) > 0) {
        s.prompter->warn(QStringLiteral("Swiss Pairs"),
                         QStringLiteral("The last session does not have a Swiss pairs movement but it holds "
                                        "results, so it has been kept."));
        return false;
    }
    e.DropLastSession();
    return true;
}

// The players' membership numbers settled as the club check decided (mode), the
// file's club recorded as a past name when the director said so; while the club
// database is busy with another program's update, all of it waits (the event's
// clubCheck) and the players keep the file's numbers.
void SettleFiledClub(EventModel& e, const ResultsFileServices& s, std::optional<int> mode, const QString& pastClubName,
                     const WaitingClubCheck& check)
{
    try {
        if (!mode) {
            e.clubCheck = check;
            return;
        }
        if (!pastClubName.isEmpty()) {
            // Naming the club so records the name as one of its past names.
            Membership& members = *e.result.services().membership;
            const QString current = members.ClubName();
            members.SetClubName(pastClubName);
            members.SetClubName(current);
        }
        s.host->SettleMembership(e, *mode, check.oldFile);
        e.clubCheck.reset();
    } catch (const Error& error) {
        if (!IsClubDatabaseBusy(error))
            throw;
        e.clubCheck = check;
    }
}

// Steps after a successful read, on the event now current.
void AfterReading(Stage& st, const ResultsFileServices& s)
{
    EventModel& e = s.host->Event();
    e.competition.SetDefaultBoardsPerSet(st.boardsPerSet);
    if (st.movementChanged && s.notifier)
        emit s.notifier->movementsChanged();

    int bad = 0;
    for (const BoardPtr& board : *e.result.AllBoards)
        bad += BoardOf(*board).RemoveBadResults();
    if (bad > 0)
        s.prompter->warn(QStringLiteral("Bad results in file"),
                         QStringLiteral("Results information included ")
                             + CountText(bad, QStringLiteral("result"), QStringLiteral("results"), true)
                             + QStringLiteral(" which contained inconsistent information (eg. pairs from different "
                                              "sections).")
                             + kBlankLine + QStringLiteral("Inconsistent results in the file have been ignored."));

    SettleFiledClub(e, s, st.clubMode, st.pastClubName, {st.filedClub, st.version < 9});

    st.warnings.removeDuplicates();
    if (!st.warnings.isEmpty())
        s.prompter->ask(QStringLiteral("File Read Warnings:"), st.warnings.join(QStringLiteral("\r\n")),
                        MsgIcon::Information, MsgButtons::OK);

    if (s.notifier)
        emit s.notifier->resultsChanged();
    if (s.anomalies && s.anomalies->Seriousness() >= 30) {
        s.anomalies->CancelVisible = false;
        if (s.notifier)
            emit s.notifier->anomaliesToShow();
    }
    e.competition.NoteFormatChange();
    if (!st.merging) {
        st.typeSettings.ScoringMethod = e.result.BasicScoringMethod();
        st.typeSettings.IsIndividual = e.competition.Individual();
        st.typeSettings.CommitExtendedOptions();
    }

    // A Swiss event's sessions follow from each other's rankings: none is taken away.
    const bool deleted = SettleSwissLastSession(e, s);
    if (s.notifier)
        emit s.notifier->sessionDeleteAllowed(e.competition.NumberOfSessions() >= 2 && !deleted
                                              && !e.competition.IsSwiss());

    if (s.notifier)
        emit s.notifier->scoringWanted();

    if (!st.wirelessDatabase.isEmpty()) {
        if (s.notifier)
            emit s.notifier->wirelessDatabaseRead(st.wirelessDatabase);
        if (s.host->GetCurrentBridgemateFile().compare(st.wirelessDatabase, Qt::CaseInsensitive) == 0) {
            s.host->ResumeWireless();
        } else if (s.prompter->ask(QStringLiteral("Resume wireless scoring?"),
                                   QStringLiteral("Wireless scoring was active when these results were saved. Do you "
                                                  "want to restart wireless scoring (connecting to the same wireless "
                                                  "scoring database)?"),
                                   MsgIcon::Question, MsgButtons::YesNo)
                   == MsgAnswer::Yes) {
            s.host->ResumeWireless();
        }
    }
}

// The captains a file of the version names: those a reader would not take unnamed.
std::vector<TeamCaptain> FiledCaptains(const cCompetition& c, int version)
{
    std::vector<TeamCaptain> captains;
    if (version < 15 || c.PairsPerTeam() < 2)
        return captains;
    for (const TeamPtr& team : c.AllTeams)
        if (const int captain = team->FiledCaptainNo())
            captains.push_back({ToInt16(team->TeamNo(), kFrame), ToInt16(captain, kFrame)});
    return captains;
}

// A board the reader takes back: in a session of the event, in a box it reads (in
// the versions whose records carry them).
void CheckFiledBoard(const ResultBoard& board, int sessions, int version)
{
    // Named only for a refusal.
    const auto place = [&board] {
        return QStringLiteral("Board %1 of session %2").arg(board.boardNo()).arg(board.SessionNo());
    };
    if (version >= 16 && (board.SessionNo() < 1 || board.SessionNo() > sessions))
        throw CannotHold(place() + QStringLiteral(": the session is outside the event's %1").arg(sessions));
    if (version >= 20)
        Filed(board.boxNo(), kFiledBoardBox, place);
}

// A file's records, and what follows them, ready to read: the records alone are
// read, with the full texts of their strings.
struct RecordsToRead {
    explicit RecordsToRead(const QByteArray& file)
        : split(SplitResultsFileExtras(file)), in(file.left(split.recordsSize))
    {
        in.setFullTexts(&split.extras.texts);
    }
    RecordsToRead(const RecordsToRead&) = delete;
    RecordsToRead& operator=(const RecordsToRead&) = delete;

    SplitResultsFile split;
    BinaryReader in;
};

void RequireServices(const ResultsFileServices& s)
{
    if (!s.registry || !s.host || !s.report || !s.playRecords)
        throw Error::Runtime(err::ObjectNotSet, kFrame);
}

}  // namespace

QByteArray WriteResultsFile(EventModel& e, int version, const ResultsFileServices& s)
{
    RequireServices(s);
    cCompetition& c = e.competition;
    CheckVersionLimits(c, version);
    const cCompTypeRegSettings type(*s.registry, e.result.CurrentCompType());
    const int v = version;
    const qint32 impMethod = e.result.IMPCalculationMethod();

    BinaryWriter out;
    ResultsFileExtras extras;
    out.keepFullTexts(&extras.texts);
    const bool individual = c.Individual();
    if (v == 0)
        ArchiveChars(out, individual ? kOldIndividualSignature : kOldPairsSignature, 11);
    else
        ArchiveChars(out, individual ? kIndividualSignature : kPairsSignature, 11);
    if (v >= 1) {
        ArchiveInteger(out, static_cast<qint16>(v));
        if (v >= 11 && v <= 23)
            ArchiveInteger(out, Filed(c.NumberOfSections(1), kFiledSectionCount));
        if (v >= 16)
            ArchiveInteger(out, Filed(c.NumberOfSessions(), kFiledSessionCount));
        if (v >= 9)
            ArchiveString(out, FiledClubNameOf(e));
        if (v >= 17)
            type.ArchiveExtendedOptions(out);
        else if (v >= 9)
            ArchiveBoolean(out, c.RecordInDatabase);
        if (v >= 9) {
            out.writeDouble(DateToSerial(c.compDate()));
            ArchiveString(out, c.Name());
        }
        if (v >= 2)
            out.writeI32(e.result.SortOrder());
        if (v >= 4)
            ArchiveInteger(out, OptionFlags(e));
        if (v >= 26)
            ArchiveInteger(out, static_cast<qint16>(c.NameFormat));
        if (v >= 6) {
            out.writeI32(impMethod);
            if (v >= 25 && impMethod == 3)
                ArchiveInteger(out, static_cast<qint16>(e.result.ExtremesToIgnore()));
            out.writeI32(e.result.MasterPointsLevel);
        }
        if (v >= 23)
            out.writeI32(e.result.DefaultMasterPointsColour);
        if (v >= 30)
            ArchiveString(out, e.result.MPCalcOptionString);
        if (v >= 13 && impMethod == 5) {
            ArchiveInteger(out, static_cast<qint16>(StoredTeamsScoring(c.TeamsScoringMethod)));
            ArchiveInteger(out, Filed(c.PairsPerTeam(), kFiledPairsPerTeam));
        }
        if (v >= 7)
            ArchiveBoolean(out, c.IsHandicapped);
    }
    ArchiveString(out, CompetitionDate::Format(c.compDate()));
    if (v >= 35)
        s.report->SaveP2PReportInfo(out, v);
    if (v >= 36)
        ArchiveInteger(out, c.P2POptionsViewed ? 1 : 0);
    if (v >= 37) {
        const QString database = s.host->ConnectedWirelessDatabase();
        if (database.isEmpty()) {
            ArchiveInteger(out, 0);
        } else {
            ArchiveInteger(out, static_cast<qint16>(1 + (type.ExtendedOption(QStringLiteral("BX")) ? 0 : 2)));
            ArchiveString(out, database);
        }
    }

    for (const BoardPtr& board : *e.result.AllBoards) {
        CheckFiledBoard(*board, c.NumberOfSessions(), v);
        BoardOf(*board).Archive(out, v);
    }
    ArchiveInteger(out, 0);

    if (v >= 9)
        e.result.ArchiveCompetitorInfo(out, v);
    else
        WriteOldCompetitorList(out, e, v);
    ArchiveInteger(out, ToInt16(c.DefaultBoardsPerSet(), kFrame));
    WriteMovements(out, e, s, v);
    e.adjustments.Archive(out, v);
    if (v >= 15)
        c.ArchiveTeamList(out, v);
    if (v >= 38)
        s.playRecords->SaveLinData(out);
    extras.captains = FiledCaptains(c, v);
    QByteArray file = AppendResultsFileExtras(out.take(), extras);
    if (file.size() > kMaxResultsFileBytes)
        throw CannotHold(QStringLiteral("the file would take %1 bytes, more than the %2 a results file may")
                             .arg(file.size())
                             .arg(kMaxResultsFileBytes));
    return file;
}

void SaveResultsFile(const QString& path, EventModel& event, int version, const ResultsFileServices& services)
{
    FileBusyFlag::Hold hold(services.busy);
    WriteFileAtomically(path, WriteResultsFile(event, version, services));
}

int ReadResultsFileVersion(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return kResultsFileVersion;
    BinaryReader in(file.read(13));
    try {
        if (const std::optional<Recognised> r = Recognise(in))
            return r->version;
    } catch (const Error&) {
    }
    return kResultsFileVersion;
}

namespace {
bool RaiseTeamCountNow(const cCompetition& c, int session)
{
    if (!c.UniqueNumbersAcrossSections())
        return true;
    for (int k = 2; k <= c.NumberOfSections(session); ++k)
        if (!c.GetMovement(k, session))
            return false;
    return true;
}
}  // namespace

bool ReadResults(BinaryReader& in, int version, int session, int section, bool merging, int pairsPerTeam,
                 int boardsPerSet, int teams, QStringList& warnings, EventModel& e, std::optional<qint16> boardsPerBox)
{
    cCompetition& c = e.competition;
    c.MakeSureSectionExists(session, section);
    // With numbers running on across sections a team's section is found from the
    // movements, so a later section's teams are counted only once its movement is in.
    if (RaiseTeamCountNow(c, session) && c.NumberOfTeams(session, section) < teams)
        c.SetNumberOfTeams(session, section, teams);

    const MovementContext context{&c, e.result.services().registry, nullptr, &e.env};
    auto movement = std::make_shared<cMovement>(
        context, boardsPerBox ? *boardsPerBox : cMovement::BoardsPerBoxSetting(context.registry));
    movement->SetSessionNo(session);
    movement->SetSectionNo(section);
    movement->RestoreMovementInfo(in, version, merging, warnings, pairsPerTeam, boardsPerSet);

    const MovementPtr existing = c.GetMovement(section, session);
    if (!movement->ValidMovement()) {
        if ((session == 1 && section == 1) || (existing && existing->IsFullMovement()))
            return false;
        throw Error::User(kMovementReader,
                          QStringLiteral("File does not contain full movement cards for all sections/sessions."));
    }
    // A record of version 12 on keeps its own NS-and-EW numbering bit, which need not be
    // the competition's (a teams movement of two pairs a team sets it whatever the
    // competition's numbering); older records take the competition's.
    if (version < 12)
        movement->SetForcedMitchell(c.ForcedMitchell());

    bool replaced = false;
    if (!existing || !merging || (!existing->IsFullMovement() && movement->IsFullMovement())) {
        c.SetMovement(section, session, movement);
        replaced = true;
    }
    if (c.NumberOfTeams(session, section) < teams)
        c.SetNumberOfTeams(session, section, teams);
    return replaced;
}

bool ReadResultsBytes(const QByteArray& bytes, const QString& fileName, ReadMode mode, const ResultsFileServices& s)
{
    RequireServices(s);
    if (!s.prompter)
        throw Error::Runtime(err::ObjectNotSet, kFrame);
    FileBusyFlag::Hold hold(s.busy);
    const bool merging = mode == ReadMode::Merge;
    std::optional<Membership::CancelGivesUp> cancel;
    if (Membership* members = s.host->Event().result.services().membership)
        cancel.emplace(*members, kOpenWithoutClubCheck);

    BinaryReader head(bytes);
    std::optional<Recognised> recognised;
    std::optional<RecordsToRead> records;
    try {
        recognised = Recognise(head);
        if (recognised)
            records.emplace(bytes);
    } catch (const Error& e) {
        ShowReadError(s, fileName, e);
        return false;
    }
    if (!recognised) {
        const QString text = QStringLiteral("File is not a valid pairs results file.");
        Refuse(s, QStringLiteral("Invalid file format."), text, Error::User(kReader, text));
        return false;
    }
    BinaryReader& in = records->in;
    in.seek(head.position());

    const QDate fileDate = QFileInfo(fileName).lastModified().date();
    std::unique_ptr<EventModel> staged;
    try {
        staged = s.host->NewEvent();
    } catch (const Error& e) {
        ShowReadError(s, fileName, e);
        return false;
    }
    // Whatever the host made, the event being read reaches nothing of the program.
    staged->Attach(nullptr, nullptr, nullptr);
    // A merge starts from the current event's settings, an open from a new event's.
    const EventModel& start = merging ? s.host->Event() : *staged;
    const bool swissRematches = start.result.SwissAvoidRematches();
    Stage st(*s.registry, start.result.CurrentCompType());
    try {
        if (merging) {
            // The merge works on a copy of the current event, which stays as it is
            // until the whole file has been read.
            EventModel& live = s.host->Event();
            RecordsToRead image(WriteResultsFile(live, kResultsFileVersion, s));
            Stage copy(*s.registry, live.result.CurrentCompType());
            copy.image = true;
            copy.captains = &image.split.extras.captains;
            copy.individual = Recognise(image.in)->individual;
            copy.version = kResultsFileVersion;
            ReadBody(image.in, *staged, copy, s, fileDate);
            CarryOver(live, *staged);
            staged->clubCheck = live.clubCheck;
        }
        st.version = recognised->version;
        st.individual = recognised->individual;
        st.merging = merging;
        st.captains = &records->split.extras.captains;
        const QString damagedBlock = QStringLiteral(
            "The names kept in full and the team captains at the end of the file are "
            "damaged and have been left out: names read as the code page holds them.");
        if (records->split.blockRefused)
            st.warnings << damagedBlock;
        ReadBody(in, *staged, st, s, fileDate);
        // Bytes after the last record that are no whole block: a block cut short, as
        // a copy cut by a few bytes leaves it.
        if (!in.atEnd())
            st.warnings << damagedBlock;
    } catch (const ReadCancelled&) {
        return false;
    } catch (const Error& e) {
        ShowReadError(s, fileName, e);
        return false;
    }

    s.host->ReplaceEvent(std::move(staged));
    // What was noted of the event just replaced went with it: only what settling
    // this one notes is shown after the read.
    if (s.anomalies)
        s.anomalies->Clear();
    EventModel& e = s.host->Event();
    if (st.date)
        e.competition.SetCompDate(QDateTime(*st.date, QTime()));
    e.result.SetSwissAvoidRematches(st.swissAvoidRematches.value_or(swissRematches));
    if (!merging && s.notifier)
        emit s.notifier->resultsFileRead(fileName, st.version);
    if (st.teamsScoring)
        s.registry->SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Teams Scoring"), *st.teamsScoring);
    for (const CommitAction& commit : st.commits)
        if (commit)
            commit();
    AfterReading(st, s);
    return true;
}

bool ReadResultsFile(const QString& fileName, ReadMode mode, const ResultsFileServices& s)
{
    RequireServices(s);
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(fileName, kMaxResultsFileBytes);
    } catch (const Error& e) {
        Refuse(s, QStringLiteral("File Open Error"), QStringLiteral("Failed to open file ") + fileName, e);
        return false;
    }
    return ReadResultsBytes(bytes, fileName, mode, s);
}

bool RunWaitingClubCheck(const ResultsFileServices& s)
{
    RequireServices(s);
    EventModel& e = s.host->Event();
    if (!e.clubCheck)
        return true;
    Membership* members = e.result.services().membership;
    if (members && !members->RefreshClubName())
        return false;
    const WaitingClubCheck check = *std::exchange(e.clubCheck, std::nullopt);
    std::optional<Membership::CancelGivesUp> cancel;
    if (members)
        cancel.emplace(*members, QStringLiteral("check the file's club and membership numbers later"));
    QString pastClubName;
    std::optional<int> mode;
    try {
        mode = FiledClubMode(*s.prompter, e, check.filedClub, pastClubName);
    } catch (const Error& error) {
        if (!IsClubDatabaseBusy(error))
            throw;
    }
    SettleFiledClub(e, s, mode, pastClubName, check);
    if (e.clubCheck)
        return false;
    if (s.notifier)
        emit s.notifier->resultsChanged();
    return true;
}

}  // namespace qm
