/*
 * Keeps the details that go into a pay-to-play report: club, organisation, contact, title, charge
 * code and file name. Initialise fills them from the membership, the settings and the competition;
 * SetFieldText and EditFileName apply changes, and Confirm stores the result and marks it
 * confirmed. That mark, which reading a results file also sets, decides whether a later Initialise
 * keeps the texts already there or fills them afresh. The implied file name is built from
 * organisation, date and title, and follows them until the user gives another name.
 */
#include "program/files/P2PReportInfo.h"

#include "platform/Codec1252.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoringMethods.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"

#include <QRegularExpression>

#include <array>

namespace qm {

namespace {

constexpr qint64 kChargeCodesFileLimit = 64 * 1024;
const QString kP2POptions = QStringLiteral("P2P Options");
// One bit of the stored options number. Confirm changes this bit alone and writes the others back
// as they were.
constexpr qint32 kIncludeClubNumbersBit = 2;

// The text boxes stored as settings, in the order OK stores them.
constexpr std::array<const char*, 7> kP2PInfoSettingNames{"Club Name", "Club ID", "Origanisation", "Venue",
                                                          "Contact",   "Phone",   "Email"};

}  // namespace

// Starting with the built-in list lets a stored charge code be matched even before LoadChargeCodes
// has run.
P2PReportInfo::P2PReportInfo() : chargeCodes_(BuiltInChargeCodes()) {}

std::vector<cP2PChargeCode> P2PReportInfo::BuiltInChargeCodes()
{
    // The order matters: ChooseChargeCode(0) makes the first entry the default, which is why "10"
    // stands ahead of the lower codes.
    static const std::array<std::pair<const char*, const char*>, 14> kBuiltIn{{
        {"10", "Normal club session"},
        {"03", "Annual free event"},
        {"04", "Free teaching session"},
        {"05", "Special exempt District League"},
        {"06", "Children in Need charity SIMS"},
        {"12", "Mentored Session"},
        {"20", "Free or discounted county event"},
        {"21", "Discounted league or KO"},
        {"22", "Approved novice event"},
        {"30", "Licensed affiliated event"},
        {"40", "Affiliated charity swiss"},
        {"50", "Affiliated/associated blue-pointed event"},
        {"60", "County green-pointed event"},
        {"70", "Event run by registered commercial operator"},
    }};
    std::vector<cP2PChargeCode> list;
    for (const auto& [code, description] : kBuiltIn)
        list.push_back({QString::fromLatin1(code), QString::fromLatin1(description)});
    return list;
}

std::vector<cP2PChargeCode> P2PReportInfo::ParseChargeCodes(const QByteArray& bytes, const Trace* trace)
{
    static const QRegularExpression kBlankRun(QStringLiteral(" {2,}"));
    std::vector<cP2PChargeCode> list;
    const QString text = cp1252::Decode(bytes);
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Tabs become blanks before runs of blanks are reduced to one, so the first blank found
        // below always parts the code from its description. A line of "12", a tab and "Mentored
        // Session" gives the code "12" and the description "Mentored Session".
        line.replace(u'\t', u' ');
        line = TrimBlanks(line).replace(kBlankRun, QStringLiteral(" "));
        if (line.isEmpty())
            continue;
        const qsizetype blank = line.indexOf(u' ');
        // A line of one word has no description. It is traced and passed over, and the lines after
        // it are still read.
        if (blank < 0) {
            if (trace)
                trace->TraceLine(QStringLiteral("Unrecognised charge-code line: ") + line);
            continue;
        }
        list.push_back({line.left(blank), line.mid(blank + 1)});
    }
    return list;
}

void P2PReportInfo::LoadChargeCodes(const QDate& today, const QString& path, const Trace* trace)
{
    chargeCodes_ = BuiltInChargeCodes();
    // For a date before 1 July 2011 there are just these two codes, and a charge-codes file is not
    // looked at.
    if (today < QDate(2011, 7, 1)) {
        chargeCodes_ = {{QStringLiteral("1"), QStringLiteral("Chargeable")},
                        {QStringLiteral("0"), QStringLiteral("Not chargeable")}};
    } else if (!path.isEmpty() && FileExists(path)) {
        if (trace)
            trace->TraceLine(QStringLiteral("Reading charge codes from file ") + path);
        // The list is replaced only once the file has been read, parsed and found to hold at least
        // one code. An error or an empty result leaves the built-in list in place, so the charge
        // code choice still has entries.
        try {
            std::vector<cP2PChargeCode> read = ParseChargeCodes(ReadWholeFile(path, kChargeCodesFileLimit), trace);
            if (!read.empty())
                chargeCodes_ = std::move(read);
        } catch (const Error& e) {
            if (trace)
                trace->TraceLine(QStringLiteral("Error reading charge codes file ") + path + QStringLiteral(" ")
                                 + e.description());
        }
    }
    // Set even when the file could not be read, so Initialise does not try again; the list picked
    // for the first date stays for the life of this object.
    chargeCodesLoaded_ = true;
    // Information read with a results file keeps its code where the list has it.
    if (optionsConfirmed)
        ChooseStoredChargeCode();
    else
        ChooseChargeCode(0);
}

void P2PReportInfo::ChooseChargeCode(int index)
{
    // An index outside the list falls back to the first entry. The code text in the fields is
    // overwritten too, so index and code stay in agreement.
    chargeIndex_ = index >= 0 && index < static_cast<int>(chargeCodes_.size()) ? index : 0;
    fields.chargeCode = GetChargeCode();
}

QString P2PReportInfo::GetChargeCode() const
{
    // The fallback index 0 would itself be out of range in an empty list.
    if (chargeCodes_.empty())
        return QString();
    return chargeCodes_[static_cast<size_t>(chargeIndex_)].Code;
}

QString P2PReportInfo::DefaultOrganisation(const QString& clubName)
{
    // Drops the words "bridge" and "club" in any case and joins the rest without blanks, each with
    // one leading capital: "north VALLEY Bridge Club" gives "NorthValley". Only whole words are
    // dropped, so "Clubhouse" would stay.
    QString organisation;
    for (const QString& word : clubName.split(u' ', Qt::SkipEmptyParts)) {
        const QString lower = word.toLower();
        if (lower == QStringLiteral("bridge") || lower == QStringLiteral("club"))
            continue;
        organisation += lower.left(1).toUpper() + lower.mid(1);
    }
    return organisation;
}

void P2PReportInfo::FillFromSettings(const P2PInfoSources& sources)
{
    const Registry& registry = *sources.registry;
    const QString key = P2PRegistryKey();
    auto setting = [&](const char* name, const QString& fallback) {
        return GetUserOrMachineString(registry, key, QString::fromLatin1(name), fallback);
    };
    // A box is filled afresh unless the information is confirmed and the box holds some text.
    // Blank boxes are therefore filled even in confirmed information.
    auto refill = [this](QString& box) { return TrimBlanks(box).isEmpty() || !optionsConfirmed; };
    // The membership's name comes first and the stored setting serves only when that is missing or
    // blank; the club ID below follows the same rule.
    if (refill(fields.clubName)) {
        fields.clubName = sources.membership ? sources.membership->ClubName().trimmed() : QString();
        if (fields.clubName.isEmpty())
            fields.clubName = setting("Club Name", QString());
    }
    if (refill(fields.clubId)) {
        fields.clubId = sources.membership ? sources.membership->ClubID().trimmed() : QString();
        if (fields.clubId.isEmpty())
            fields.clubId = setting("Club ID", QString());
    }
    // Must come after the club name, from which the fallback is made. The setting name has to keep
    // the same spelling as in kP2PInfoSettingNames, under which Confirm stores it.
    if (refill(fields.organisation))
        fields.organisation = setting("Origanisation", DefaultOrganisation(fields.clubName));
    for (const auto& [box, name] : {std::pair{&fields.venue, "Venue"}, std::pair{&fields.contactName, "Contact"},
                                    std::pair{&fields.contactPhone, "Phone"}, std::pair{&fields.contactEmail, "Email"}})
        if (refill(*box))
            *box = setting(name, QString());
}

// The registry and the competition are required, as both are dereferenced unchecked; the
// membership and the clock may be null. The steps build on each other: the folder, the texts and
// the title must be settled before the file name is made from them at the end.
void P2PReportInfo::Initialise(const P2PInfoSources& sources, bool reportMode, bool useAutoFolder,
                               const QString& resultsFile, bool forBridgewebs)
{
    if (!chargeCodesLoaded_) {
        const QDate today = sources.clock ? sources.clock->now().date() : QDate::currentDate();
        LoadChargeCodes(today, sources.chargeCodesFile, sources.trace);
    }
    // Stays true until Confirm succeeds, so leaving by any other way counts as cancelled.
    Cancelled = true;
    fileNameEdited_ = false;
    reportMode_ = reportMode;
    const cCompetition& competition = *sources.competition;
    date_ = competition.compDate();

    if (useAutoFolder) {
        const QString autoFolder = sources.registry->GetRegString(Hive::CurrentUser, kProgramKey,
                                                                  QStringLiteral("P2P Auto Folder"), QString());
        // A folder named from the root is the folder itself, not one under the results.
        const QString trimmed = autoFolder.trimmed();
        // With results in /r/event, an empty setting gives /r/event, "p2p" gives /r/event/p2p and
        // "/out" gives /out.
        reportFolder_ = trimmed.isEmpty()         ? FolderOf(resultsFile)
                        : IsAbsolutePath(trimmed) ? trimmed
                                                  : JoinPath(FolderOf(resultsFile), trimmed);
    } else {
        reportFolder_ = sources.defaultP2PDirectory;
    }

    FillFromSettings(sources);
    includeClubID =
        sources.registry->GetRegLong(Hive::CurrentUser, kProgramKey, kP2POptions, 0) & kIncludeClubNumbersBit;
    includePlayData = true;

    if (reportMode) {
        caption_ = forBridgewebs ? QStringLiteral("BridgeWebs Export P2P Information")
                                 : QStringLiteral("P2P Report Information");
        QString shortKind;
        // Called even when the title is to be kept, because it also sets EventType and
        // BoardEventType.
        const QString description = DescribeEvent(competition, shortKind);
        if (TrimBlanks(title).isEmpty() || !optionsConfirmed) {
            // The event's own name says which event it was; its kind when it has none.
            const QString name = TrimBlanks(competition.Name());
            fields.description = name.isEmpty() ? description : name;
            title = name.isEmpty() ? shortKind : name;
        }
        // Confirmed information keeps its own rateable mark and charge code; otherwise both start
        // from the competition and the first code in the list.
        if (!optionsConfirmed) {
            SetRateable(competition.IsRateable);
            ChooseChargeCode(0);
        }
    } else {
        caption_ = QStringLiteral("Default P2P Report Information");
    }
    RefreshFileName();
}

// Builds the long description piece by piece and hands back the short kind used as a title. A
// handicapped Swiss pairs event scored neither by IMPs nor by aggregate, without a forced
// Mitchell, gives "Handicapped Swiss Pairs", the short kind "SwissPairs" and the type SWISS_PAIRS.
QString P2PReportInfo::DescribeEvent(const cCompetition& competition, QString& shortKind)
{
    QString description;
    shortKind.clear();
    if (competition.IsHandicapped)
        description += QStringLiteral("Handicapped ");
    const bool swiss = competition.IsSwiss();
    if (swiss) {
        description += QStringLiteral("Swiss ");
        shortKind = QStringLiteral("Swiss");
    }
    // Sets the short kind only if it is still empty, so "Swiss" is not replaced by the scoring.
    auto kind = [&shortKind](const char* text) {
        if (shortKind.isEmpty())
            shortKind = QString::fromLatin1(text);
    };
    const ScoringMethod scoring = competition.Scoring();
    const int impMethod = competition.Results() ? competition.Results()->IMPCalculationMethod() : 0;
    // Calculation method 5 is what parts teams from Butler scoring here. Two pairs per team give
    // "Teams of 4".
    if (scoring == ScoringMethod::kImps && impMethod == 5) {
        description += QStringLiteral("Teams of %1 ").arg(competition.PairsPerTeam() * 2);
        kind("Teams");
    } else if (scoring == ScoringMethod::kImps) {
        description += QStringLiteral("Butler ");
        kind("Butler");
    } else if (scoring == ScoringMethod::kAggregate) {
        description += QStringLiteral("Aggregate ");
        kind("Aggregate");
    }
    if (competition.Individual()) {
        description += QStringLiteral("Individual");
        shortKind = QStringLiteral("Individual");
        EventType = QStringLiteral("INDIVIDUAL");
    } else if (competition.IsTeams()) {
        EventType = swiss ? QStringLiteral("SWISS_TEAMS") : QStringLiteral("TEAMS");
        shortKind = swiss ? QStringLiteral("SwissTeams") : QStringLiteral("Teams");
    } else {
        description += competition.ForcedMitchell() ? QStringLiteral("Mitchell Pairs") : QStringLiteral("Pairs");
        // Appended, not assigned, so an earlier kind stays in front: "Butler" becomes
        // "ButlerPairs". Individual and teams events replace it instead.
        shortKind += QStringLiteral("Pairs");
        EventType = swiss ? QStringLiteral("SWISS_PAIRS") : QStringLiteral("PAIRS");
    }
    const bool pairs = !competition.Individual() && !competition.IsTeams();
    // The type for the boards differs from the event's own in two cases: pairs outside a Swiss
    // scored by IMPs with method 0, and aggregate scoring of whatever event.
    if (pairs && !swiss && scoring == ScoringMethod::kImps && impMethod == 0)
        BoardEventType = QStringLiteral("CROSS_IMP");
    else if (scoring == ScoringMethod::kAggregate)
        BoardEventType = QStringLiteral("AGGREGATE");
    else
        BoardEventType = EventType;
    if (shortKind.isEmpty())
        shortKind = QStringLiteral("P2P");
    return description;
}

QString P2PReportInfo::ImpliedFileName() const
{
    QString organisation = fields.organisation;
    // Ten characters or fewer are used whole. A longer name shrinks to its first character and
    // each one that follows a blank: "North Valley Players" becomes "NVP", and a title "Pairs"
    // then gives a name such as NVP_240305_Pairs.xml.
    if (organisation.size() > 10) {
        QString initials = organisation.left(1);
        for (qsizetype i = 1; i < organisation.size(); ++i)
            if (!organisation[i].isSpace() && organisation[i - 1].isSpace())
                initials += organisation[i];
        organisation = initials;
    }
    QString name = date_.toString(QStringLiteral("yyMMdd")) + u'_' + title;
    // A name is not begun with a separator while the organisation is not yet given.
    if (!organisation.isEmpty())
        name = organisation + u'_' + name;
    // The name must stay one file in the report folder.
    for (QChar& ch : name)
        if (ch == u'/' || ch == u'\\' || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = u'-';
    return name + QStringLiteral(".xml");
}

void P2PReportInfo::RefreshFileName()
{
    // Does nothing for the default information, which has no report file, or once the user has
    // chosen a name, so callers can call it after a change without checking first.
    if (reportMode_ && !fileNameEdited_)
        fileName = JoinPath(reportFolder_, ImpliedFileName());
}

void P2PReportInfo::EditFileName(const QString& text)
{
    fileName = text;
    reportFolder_ = FolderOf(text);
    // Only the name part is compared. Moving the implied name to another folder leaves it
    // following the title and organisation, now in that folder, and typing the implied name again
    // ends an earlier edit.
    fileNameEdited_ = FileNameOf(text) != ImpliedFileName();
}

const QString& P2PReportInfo::FieldText(P2PField field) const
{
    switch (field) {
    case P2PField::Organisation:
        return fields.organisation;
    case P2PField::ContactName:
        return fields.contactName;
    case P2PField::ClubName:
        return fields.clubName;
    case P2PField::ClubID:
        return fields.clubId;
    case P2PField::Title:
        return title;
    case P2PField::Description:
        return fields.description;
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enumeration.
    case P2PField::FileName:
        break;
    }
    return fileName;
}

void P2PReportInfo::SetFieldText(P2PField field, const QString& text)
{
    if (field == P2PField::FileName) {
        EditFileName(text);
        return;
    }
    // Worked out before the new text is stored, since it compares the organisation with the
    // default from the old club name. If "Harbour Bridge Club" has the organisation "Harbour",
    // renaming it to "Hill Bridge Club" changes that to "Hill"; an organisation of the user's own
    // is left alone.
    const bool organisationFollows =
        field == P2PField::ClubName
        && (TrimBlanks(fields.organisation).isEmpty() || fields.organisation == DefaultOrganisation(fields.clubName));
    // FieldText returns a reference to a member of this object, which is not const here, so
    // casting the const away to write through it is allowed.
    const_cast<QString&>(FieldText(field)) = text;
    if (organisationFollows)
        fields.organisation = DefaultOrganisation(text);
    // Of the texts, only the organisation and the title are part of the implied name.
    if (field == P2PField::Organisation || field == P2PField::Title || organisationFollows)
        RefreshFileName();
}

std::vector<P2PField> P2PReportInfo::MissingFields() const
{
    std::vector<P2PField> missing;
    // The organisation sits with the event's details, which only a report shows.
    std::vector<P2PField> required{P2PField::ContactName, P2PField::ClubName, P2PField::ClubID};
    if (reportMode_) {
        // The missing fields are returned in the order of this list, so in a report the
        // organisation comes first and the file name last.
        required.insert(required.begin(), P2PField::Organisation);
        required.insert(required.end(), {P2PField::Title, P2PField::Description, P2PField::FileName});
    }
    for (const P2PField field : required)
        if (TrimBlanks(FieldText(field)).isEmpty())
            missing.push_back(field);
    return missing;
}

bool P2PReportInfo::Confirm(Prompter& prompter, const Registry& registry, cCompetition& competition,
                            QString& defaultP2PDirectory)
{
    if (reportMode_ && Rateable() && competition.IsHandicapped) {
        const MsgAnswer answer = prompter.ask(
            QStringLiteral("Competition is Handicapped"),
            QStringLiteral("Handicapped competitions should not normally be marked as rateable. Are you sure ")
                + QStringLiteral("you wish to mark this competition as rateable?"),
            MsgIcon::Question, MsgButtons::YesNo, 2);
        // Nothing has been stored at this point. The mark is cleared, so the next Confirm passes
        // without the question unless the user sets it again.
        if (answer != MsgAnswer::Yes) {
            SetRateable(false);
            return false;
        }
    }
    if (reportMode_) {
        // The folder is taken from the final file name and becomes the default for later reports,
        // both in the caller's variable and in the settings.
        reportFolder_ = FolderOf(fileName);
        defaultP2PDirectory = reportFolder_;
        SetUserAndMachineString(registry, kProgramKey, QStringLiteral("P2P Folder"), reportFolder_);
    }
    // Paired by position with kP2PInfoSettingNames, so both lists must keep the same order and
    // length.
    const std::array<const QString*, 7> values{&fields.clubName,    &fields.clubId,      &fields.organisation,
                                               &fields.venue,       &fields.contactName, &fields.contactPhone,
                                               &fields.contactEmail};
    for (size_t i = 0; i < values.size(); ++i)
        SetUserAndMachineString(registry, P2PRegistryKey(), QString::fromLatin1(kP2PInfoSettingNames[i]), *values[i]);
    competition.IsRateable = Rateable();
    // The number is read again so that its other bits survive: 5 becomes 7 when club numbers are
    // included, and 7 becomes 5 when they are not.
    const qint32 options = registry.GetRegLong(Hive::CurrentUser, kProgramKey, kP2POptions, 0);
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, kP2POptions,
                        includeClubID ? options | kIncludeClubNumbersBit : options & ~kIncludeClubNumbersBit);
    Cancelled = false;
    optionsConfirmed = true;
    return true;
}

void P2PReportInfo::ChooseStoredChargeCode()
{
    // An empty code means none was ever chosen: it stays empty through a read and a
    // write. Only a code that is set and not listed is replaced by the first.
    if (fields.chargeCode.isEmpty()) {
        chargeIndex_ = 0;
        return;
    }
    // Stays 0 when no entry matches, and ChooseChargeCode then writes the first entry's code over
    // the unlisted one.
    int index = 0;
    for (size_t i = 0; i < chargeCodes_.size(); ++i)
        if (chargeCodes_[i].Code == fields.chargeCode) {
            index = static_cast<int>(i);
            break;
        }
    ChooseChargeCode(index);
}

void P2PReportInfo::RateableChanged(const cCompetition& competition)
{
    SetRateable(competition.IsRateable);
}

void P2PReportInfo::SaveP2PReportInfo(BinaryWriter& out, int) const
{
    // ReadP2PReportInfo expects exactly this order, with the rateable mark and the charge code
    // last. The title and the file name are not saved.
    for (const QString* text : {&fields.organisation, &fields.description, &fields.venue, &fields.contactName,
                                &fields.contactPhone, &fields.contactEmail, &fields.clubName, &fields.clubId})
        ArchiveString(out, *text);
    ArchiveInteger(out, fields.rateable);
    ArchiveString(out, fields.chargeCode);
}

CommitAction P2PReportInfo::ReadP2PReportInfo(BinaryReader& in, int, bool discard)
{
    // Reads into a local copy, so an error part way leaves the present information untouched.
    Fields read;
    for (QString* text : {&read.organisation, &read.description, &read.venue, &read.contactName, &read.contactPhone,
                          &read.contactEmail, &read.clubName, &read.clubId})
        *text = RestoreString(in);
    read.rateable = RestoreInteger(in);
    read.chargeCode = RestoreString(in);
    // Tested only after the whole piece has been read, so that the reader stands at the next piece
    // even when this one is dropped. The caller gets an empty action.
    if (discard)
        return {};
    // The action holds its own copy of the values but only a pointer to this object, which must
    // still exist when it runs.
    return [this, read] {
        fields = read;
        optionsConfirmed = true;
        ChooseStoredChargeCode();
    };
}

CommitAction P2PReportInfo::ResetP2POptions()
{
    // The texts themselves stay; with the mark gone, the next Initialise fills them afresh.
    return [this] { optionsConfirmed = false; };
}

}  // namespace qm
