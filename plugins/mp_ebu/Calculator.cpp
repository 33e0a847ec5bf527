/*
 * Answers the host's calls, many by passing them on: awards and strata go to rules_, certificate
 * and file name texts to the functions of AwardExport, and export rows to the ExportFile found by
 * handle. An export runs StartExportFile, then StartExportCompetition, AddToExport and
 * EndExportCompetition for each competition, then CloseExportFile. Stored settings are reached
 * through settings(), and a remembered level or colour is checked against what the calculator
 * offers before it is returned.
 */
#include "plugins/mp_ebu/Calculator.h"

#include "platform/Error.h"
#include "platform/Settings.h"
#include "program/foundation/IntegerList.h"

#include <algorithm>

namespace qm::mpebu {

namespace {

const QString kLevelValue = QStringLiteral("Masterpoints");
const QString kColourValue = QStringLiteral("Master Point Colour");
// This key lies outside RegPath(), so the address is kept apart from the remembered selections.
const QString kAddressKey = QStringLiteral("Software\\Vantrow\\Bridge\\MPCalculatorsData\\EBU");
const QString kAddressValue = QStringLiteral("EBU Email");

// The levels this calculator serves.
constexpr qint16 kFirstLevel = 1;
// LastSavedLevel() also uses this as its upper bound. A higher level would need its own texts in
// GetMPLevelDescription() and GetMPLevelAbbreviation(), which give an empty string for a level
// they do not list.
constexpr qint16 kLastLevel = 6;

// Reading a key creates it when missing; a failure there changes nothing.
void CreateKeyQuietly(SettingsStore& store, const QString& key)
{
    try {
        store.createKey(Hive::LocalMachine, key);
    } catch (const Error&) {
    }
}

}  // namespace

Calculator::Calculator(QObject* parent) : QObject(parent) {}

Calculator::~Calculator() = default;

void Calculator::setComponentSite(ComponentSite* site)
{
    site_ = site;
}

SettingsStore& Calculator::settings()
{
    // The site is looked at on each call, so one set later takes over at once from a store the
    // object made for itself.
    if (site_)
        return site_->settings();
    // Created on first need and then kept, so that a selection saved without a site can be read
    // back from the same store.
    if (!ownSettings_)
        ownSettings_ = std::make_unique<SettingsStore>();
    return *ownSettings_;
}

bool Calculator::Initialise(qint16 CompetitionType, qint16 SessionNo, qint16 NumberOfSessions, qint16 MasterPointsType,
                            qint16 DefaultMPColour)
{
    return rules_.Initialise(CompetitionType, SessionNo, NumberOfSessions, MasterPointsType, DefaultMPColour);
}

// Accepts whatever pole is named and changes nothing.
bool Calculator::NextPole(const QString&)
{
    return true;
}

QString Calculator::GetAward(qint16 Position, qint16 TieCount, qint16 Field)
{
    return rules_.GetAward(Position, TieCount, Field);
}

QString Calculator::GetAwardStrat(qint16 CompetitorStratum, const QVariantList& PositionInStratum,
                                  const QVariantList& TieCountInStratum)
{
    return rules_.GetAwardStrat(CompetitorStratum, PositionInStratum, TieCountInStratum);
}

// Gives an empty string whatever the arguments are.
QString Calculator::GetMatchAwards(const QString&, const QString&)
{
    return QString();
}

QString Calculator::GetColoursForType(qint16) const
{
    // The level plays no part: each one offers colours 0 and 1, which ColourDescription() calls
    // "Local" and "Green".
    cIntegerList colours;
    colours.Add(0);
    colours.Add(1);
    return colours.ToString();
}

qint16 Calculator::DefaultColourForType(qint16) const
{
    return 0;
}

// The list travels as text. IsValidMPType() reads it back with SetTo(), so both sides depend on
// the format of cIntegerList.
QString Calculator::GetTypes() const
{
    cIntegerList levels;
    levels.AddAllIntegersBetween(kFirstLevel, kLastLevel);
    return levels.ToString();
}

QString Calculator::ColourDescription(qint16 Colour) const
{
    return mpebu::ColourDescription(Colour);
}

QString Calculator::ColourAbbreviation(qint16 Colour) const
{
    return mpebu::ColourAbbreviation(Colour);
}

bool Calculator::IsValidMPType(qint16 MPType) const
{
    // Level 0 stands for "No Master Points" and is valid although GetTypes() does not list it. Of
    // the others, 6 passes and 7 does not.
    if (MPType == 0)
        return true;
    cIntegerList levels;
    levels.SetTo(GetTypes());
    return levels.Contains(MPType);
}

qint32 Calculator::GetMPTextColour(qint16 MPColour) const
{
    switch (MPColour) {
    case 1:
        return 0x008000;
    case 2:
        return 0x0080FF;
    case 3:
        return 0x080000;
    case 4:
        return 0x000080;
    case 6:
    case 7:
        return 0xA0A0A0;
    // Colours without a case of their own, such as 0 and 5, give 0, which is black.
    default:
        return 0;
    }
}

QString Calculator::GetMPLevelDescription(qint16 Level) const
{
    switch (Level) {
    case 0:
        return QStringLiteral("No Master Points");
    case 1:
        return QStringLiteral("Club Level");
    case 2:
        return QStringLiteral("District or Major Club Championships");
    case 3:
        return QStringLiteral("County or Major Regional Championships");
    case 4:
        return QStringLiteral("Regional or Major District Championships");
    case 5:
        return QStringLiteral("National or Major County Championships");
    case 6:
        return QStringLiteral("Major National Championships");
    default:
        return QString();
    }
}

QString Calculator::GetMPLevelAbbreviation(qint16 Level) const
{
    switch (Level) {
    case 1:
        return QStringLiteral("Club");
    case 2:
        return QStringLiteral("Maj.");
    case 3:
        return QStringLiteral("Cnty");
    case 4:
        return QStringLiteral("Reg.");
    case 5:
        return QStringLiteral("Nat.");
    case 6:
        return QStringLiteral("M.N.");
    default:
        return QString();
    }
}

bool Calculator::HasColourVariants(qint16) const
{
    return true;
}

qint16 Calculator::MaxDecimalPlaces(qint16) const
{
    return 0;
}

qint16 Calculator::MinDecimalPlaces(qint16) const
{
    return 0;
}

// Types under the same case share one key, so a selection saved for type 1 is also the one read
// for type 3. An unlisted type uses RegPath() itself, with no sub-key.
QString Calculator::SelectionKey(qint16 competitionType) const
{
    QString kind;
    switch (competitionType) {
    case 1:
    case 3:
        kind = QStringLiteral("\\Pairs");
        break;
    case 2:
    case 4:
        kind = QStringLiteral("\\Butler");
        break;
    case 5:
    case 6:
        kind = QStringLiteral("\\Individual");
        break;
    case 7:
    case 11:
        kind = QStringLiteral("\\Swiss");
        break;
    case 8:
        kind = QStringLiteral("\\SwissTeams");
        break;
    case 9:
        kind = QStringLiteral("\\Teams");
        break;
    case 10:
        kind = QStringLiteral("\\MatchPlay");
        break;
    default:
        break;
    }
    return RegPath() + kind;
}

void Calculator::SaveLastSelection(qint16 CompetitionType, qint16 Level, qint16 Colour)
{
    // A selection that cannot be stored is simply not remembered.
    try {
        SettingsStore& store = settings();
        const QString key = SelectionKey(CompetitionType);
        // Going through qint32 keeps the sign: -1 is stored as 0xFFFFFFFF, and the cast in the
        // reading methods turns it back into -1.
        store.setDword(Hive::LocalMachine, key, kLevelValue, static_cast<quint32>(qint32(Level)));
        store.setDword(Hive::LocalMachine, key, kColourValue, static_cast<quint32>(qint32(Colour)));
    } catch (const Error&) {
    }
}

qint16 Calculator::LastSavedLevel(qint16 CompetitionType)
{
    SettingsStore& store = settings();
    const QString key = SelectionKey(CompetitionType);
    CreateKeyQuietly(store, key);
    // A stored level this calculator does not serve, however damaged, gives no level.
    const qint32 stored = static_cast<qint32>(store.dwordValue(Hive::LocalMachine, key, kLevelValue, 0));
    // The test is made on the 32-bit value because narrowing first could make a bad value look
    // good: 65537 would become 1, a valid level.
    if (stored < 0 || stored > kLastLevel)
        return 0;
    return IsValidMPType(static_cast<qint16>(stored)) ? static_cast<qint16>(stored) : qint16(0);
}

qint16 Calculator::LastSavedColour(qint16 CompetitionType, qint16 Level)
{
    cIntegerList colours;
    colours.SetTo(GetColoursForType(Level));
    // With a single colour on offer a stored choice could make no difference, so the settings are
    // not touched.
    if (colours.Count() == 1)
        return colours.Item(1);
    SettingsStore& store = settings();
    const QString key = SelectionKey(CompetitionType);
    CreateKeyQuietly(store, key);
    // The fallback of -1 marks a missing value. It passes the range test below but is not among
    // the colours offered, so the default colour is returned.
    const qint32 stored =
        static_cast<qint32>(store.dwordValue(Hive::LocalMachine, key, kColourValue, static_cast<quint32>(-1)));
    // The range test guards the narrowing: without it a stored 65537 would turn into colour 1 and
    // be accepted.
    if (stored >= -32768 && stored <= 32767 && colours.Contains(static_cast<qint16>(stored)))
        return static_cast<qint16>(stored);
    return DefaultColourForType(Level);
}

QString Calculator::GetCertificate(const QString& CertificateNo, const QDate& AwardDate, double Points, qint16 Colour,
                                   const QString&, const QString& PlayerName, const QString& ClubName,
                                   const QString&) const
{
    return CertificateText(CertificateNo, AwardDate, Points, Colour, PlayerName, ClubName);
}

qint32 Calculator::StartExportFile(const QString& FullPath, const QString&, const QString&)
{
    // Takes the lowest free number from 1 up. With 1 and 2 open, closing 1 makes the next export 1
    // again, so a handle must not be used after its file is closed.
    qint32 handle = 1;
    while (exports_.count(handle))
        ++handle;
    // The right-hand side is evaluated before the map entry is made, so a constructor that throws
    // leaves no empty entry behind.
    exports_[handle] = std::make_unique<ExportFile>(FullPath);
    return handle;
}

// Uses find() because operator[] would add a null entry for an unknown handle. The reference holds
// until CloseExportFile() removes the entry.
ExportFile& Calculator::OpenExport(qint32 handle)
{
    auto it = exports_.find(handle);
    if (it == exports_.end())
        throw Error::Runtime(err::BadFileNameOrNumber, kSource);
    return *it->second;
}

// The handle is not used: one competition_ serves all open exports, so a competition must be ended
// before the next is started, even for another file.
void Calculator::StartExportCompetition(qint32, const QString& CompetitionName, const QDate& CompetitionDate,
                                        qint16 CompetitionType, qint16 MPType, qint16, qint16 NumberOfTables,
                                        qint16 NumberOfWinners, bool QualiFinal)
{
    // The values follow the member order of ExportCompetition. Several neighbours have the same
    // type, so the compiler would not notice a swap. The final 0 resets the row count, which makes
    // the next award write the headings again.
    competition_ = ExportCompetition{CompetitionDate, CompetitionName, CompetitionType, MPType,
                                     NumberOfTables,  NumberOfWinners, QualiFinal,      0};
}

void Calculator::EndExportCompetition(qint32 Handle, qint16 AwardsSent, qint16 AwardsPrinted)
{
    OpenExport(Handle).EndCompetition(competition_, AwardsSent, AwardsPrinted);
}

void Calculator::AddToExport(qint32 Handle, const QString& NatAssocNo, qint32 PlayerClubNo, const QString& FirstName,
                             const QString& LastName, double Points, qint16 Colour)
{
    // competition_ is passed by reference so that the row count AddAward() raises is still there
    // at the next call.
    OpenExport(Handle).AddAward(competition_, NatAssocNo, PlayerClubNo, FirstName, LastName, Points, Colour);
}

void Calculator::CloseExportFile(qint32 Handle, qint32 TotalSent, qint32 TotalPrinted)
{
    auto it = exports_.find(Handle);
    if (it == exports_.end())
        throw Error::Runtime(err::BadFileNameOrNumber, kSource);
    // The handle is given up whether or not the file could be put in place.
    std::unique_ptr<ExportFile> file = std::move(it->second);
    // The file was moved out first, so erasing the entry does not destroy it, and an exception
    // from Close() still leaves the number free.
    exports_.erase(it);
    file->Close(TotalSent, TotalPrinted);
}

QString Calculator::GetExportFilename(const QString& ExportFolder, const QString& ClubNumber, qint32 NextUploadNumber,
                                      const QString& ClubName) const
{
    return ExportFilename(ExportFolder, ClubNumber, NextUploadNumber, ClubName);
}

// The two dates have no effect; the answer is the single name that GetExportFilename() gives.
QString Calculator::GetExportFilenames(const QString& ExportFolder, const QString& ClubNumber, qint32 NextUploadNumber,
                                       const QString& ClubName, const QDate&, const QDate&) const
{
    return ExportFilename(ExportFolder, ClubNumber, NextUploadNumber, ClubName);
}

QString Calculator::EmailSubmissionAddress()
{
    SettingsStore& store = settings();
    CreateKeyQuietly(store, kAddressKey);
    const std::optional<RegValue> stored = store.value(Hive::LocalMachine, kAddressKey, kAddressValue);
    // Only a string value counts. A missing value or one of another kind falls back to the default
    // address.
    if (stored && stored->isString())
        return stored->text;
    return kDefaultSubmissionAddress;
}

QString Calculator::GetSetting(qint16, const QString&, const QString&, const QString&) const
{
    return QString();
}

void Calculator::SetSetting(qint16, const QString&) {}

QString Calculator::StratumDescription(qint16 StratumNo) const
{
    // The check keeps the letter arithmetic in range: 1 gives "A" and 2 gives "B".
    if (StratumNo < 1 || StratumNo > kStrata)
        return QStringLiteral("?");
    return QString(QLatin1Char(char('A' + StratumNo - 1)));
}

qint16 Calculator::PairStratum(qint16 Player1Stratum, qint16 Player2Stratum) const
{
    // The lower number wins, so 2 and 3 give 2. A 0 on either side with a positive partner makes
    // the minimum 0, which becomes the default stratum: 0 and 3 give 1.
    const qint16 lower = std::min(Player1Stratum, Player2Stratum);
    return lower == 0 ? DefaultStratum() : lower;
}

void Calculator::SetStratified()
{
    rules_.SetStratified();
}

void Calculator::SetFieldInStratum(qint16 Stratum, qint16 NSField, qint16 EWField)
{
    rules_.SetFieldInStratum(Stratum, NSField, EWField);
}

bool Calculator::QuorumInStratum(qint16 Stratum) const
{
    return rules_.QuorumInStratum(Stratum);
}

}  // namespace qm::mpebu
