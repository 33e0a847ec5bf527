// File > "&Import P2P (USEBIO)": a USEBIO results file of a pairs event becomes a new
// competition. The file is read and every line checked before anything changes; the
// club's settings, the play records and the remembered file change only when the
// competition was built, and a build that fails leaves a cleared event.
#include "program/mainwindow/P2PCommands.h"

#include "platform/AppContext.h"
#include "platform/ReadOnlyFile.h"
#include "platform/Error.h"
#include "program/entry/ScoreText.h"
#include "program/exports/UsebioImport.h"
#include "program/files/EventModel.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Xml.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"

#include <array>

namespace qm {

namespace {

const QString kUsebioImportFailed = QStringLiteral("Error in USEBIO xml");
// As serious as the file's other lines that are not taken in.
constexpr qint16 kImportClashSeriousness = 30;

}  // namespace

void P2PCommands::mnuImportP2P_Click()
{
    ProgramContext& program = state_.program;
    Prompter& prompter = program.app.prompter();
    if (program.wireless->Connected()) {
        prompter.warn(QStringLiteral("Cannot Import"),
                      QStringLiteral("Import not permitted while connected to Wireless Scoring"));
        return;
    }
    if (!program.membership || !program.membership->DatabaseMode()) {
        prompter.warn(QStringLiteral("Requires database mode"),
                      QStringLiteral("Import function only available in database mode"));
        return;
    }
    if (state_.ResultsChangedSinceSave
        && prompter.ask(QStringLiteral("Overwrite results"),
                        QStringLiteral("You have unsaved results. Load from P2P starts a new competition and erases "
                                       "all previous results.Are you sure you wish to do this?"),
                        MsgIcon::Question, MsgButtons::OKCancel)
               != MsgAnswer::OK)
        return;
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = QStringLiteral("Select xml file");
    request.filter = QStringLiteral("XML files (*.xml)|All Files (*)");
    request.folder = state_.DefaultDirectory;
    request.mustExist = true;
    program.app.folders().EnsureDataFolder(request.folder);
    const QString chosen = program.app.services().fileChooser->choose(request);
    if (!chosen.isEmpty())
        ImportUsebioFile(chosen);
}

QString P2PCommands::LastImportedUsebioFile() const
{
    return state_.program.lastImportedUsebioFile;
}

bool P2PCommands::ImportUsebioFile(const QString& fileName)
{
    ProgramContext& program = state_.program;
    Prompter& prompter = program.app.prompter();
    ReadOnlyFile file;
    if (!file.open(fileName)) {
        prompter.warn(QStringLiteral("Failed to open xml file"), file.errorString());
        return false;
    }
    // Read in pieces until the file ends or passes the limit: a single read of the limit
    // would take 20 MB for any file.
    QByteArray bytes;
    std::array<char, 64 * 1024> piece;
    for (qint64 n = 0; bytes.size() <= kUsebioImportFileLimit
                       && (n = file.read(piece.data(), static_cast<qint64>(piece.size()))) > 0;)
        bytes.append(piece.data(), n);
    file.close();
    if (bytes.size() > kUsebioImportFileLimit) {
        prompter.warn(kUsebioImportFailed, QStringLiteral("The file is larger than 20 MB: ") + fileName);
        return false;
    }
    UsebioRefusal refusal;
    UsebioEvent read = UsebioImport::Read(bytes, refusal);
    if (!refusal.title.isEmpty()) {
        prompter.warn(refusal.title, refusal.text);
        return false;
    }
    ScoreTextParser checker;
    UsebioImport::CheckScores(read, checker);
    if (!state_.Commands().DoNewCompetition(false, read.mitchell))
        return false;
    program.anomalies.Clear();
    try {
        BuildImportedEvent(read);
    } catch (const Error& e) {
        // Never part of a file: the competition is left empty.
        program.Event().result.Clear(true);
        program.playRecords.Clear();
        prompter.warn(kUsebioImportFailed, e.description());
        ScoreUp();
        return false;
    }
    program.lastImportedUsebioFile = fileName;
    RememberImportedClub(read);
    for (const UsebioAnomaly& anomaly : read.anomalies)
        program.anomalies.AddItem(anomaly.text, static_cast<qint16>(anomaly.seriousness));
    if (program.anomalies.ItemCount() > 0)
        windows_.ShowImportAnomalies();
    ScoreUp();
    return true;
}

void P2PCommands::BuildImportedEvent(const UsebioEvent& read)
{
    ProgramContext& program = state_.program;
    EventModel& event = program.Event();
    cResult& result = event.result;
    if (read.masterPointsAwarded)
        result.DefaultMasterPointsColour = 0;
    result.MasterPointsLevel = read.masterPointsLevel;
    if (read.date)
        state_.SetCompetitionDate(*read.date);
    event.competition.SetName(read.name);
    state_.SetDefaultSaveFileName();
    state_.ResetFormCaption();
    for (const UsebioPair& pair : read.pairs)
        if (const CompetitorPtr competitor = result.MakeSureCompetitorExists(pair.number, pair.eastWest))
            competitor->RestorePlayersFromXMLTag(*pair.element);
    static constexpr std::array<qint16, 4> kImportedPlayed{award::kPlayed, award::kPlayed, award::kPlayed,
                                                           award::kPlayed};
    const int session = result.CurrentSession();
    for (const UsebioBoard& readBoard : read.boards) {
        cBoard& board = BoardOf(*result.Board(readBoard.number, 0, session, true));
        for (const UsebioLine& line : readBoard.lines) {
            // The import asks nothing: a line that would give a pair a second result on
            // the board is not stored, and the anomalies shown at its end name it.
            const QString clash = board.ClashReport(line.northSouth, line.eastWest, 0, 0);
            if (!clash.isEmpty()) {
                program.anomalies.AddItem(clash, kImportClashSeriousness);
                continue;
            }
            // The same two pairs again: the board keeps the file's first line of theirs,
            // and the anomalies name the later one.
            const QString repeat = board.RepeatReport(line.northSouth, line.eastWest, 0, 0,
                                                      line.played ? QString::number(line.score) : line.contract);
            if (!repeat.isEmpty()) {
                program.anomalies.AddItem(repeat, kImportClashSeriousness);
                continue;
            }
            if (line.played) {
                board.AddScore(line.northSouth, line.eastWest, line.score, line.contract, kImportedPlayed, true, 0, 0,
                               0, line.lead, ClashAnswer::kRefuse);
                if (!line.linData.isEmpty())
                    program.playRecords.StoreLinData(static_cast<qint16>(session), board.boxNo, readBoard.number,
                                                     line.northSouth, line.linData);
            } else {
                board.AddScore(line.northSouth, line.eastWest, line.score, line.contract, line.awards, true, 0, 0, 0,
                               kLeadNoChange, ClashAnswer::kRefuse);
            }
        }
    }
}

void P2PCommands::RememberImportedClub(const UsebioEvent& read)
{
    Registry& registry = state_.program.registry;
    if (!read.clubId.isEmpty()) {
        const QString bridgewebs = QStringLiteral("Bridgeweb Club");
        if (registry.GetRegString(Hive::CurrentUser, kProgramKey, bridgewebs, QString()).isEmpty())
            registry.SetRegString(Hive::CurrentUser, kProgramKey, bridgewebs, read.clubId);
        registry.SetRegString(Hive::CurrentUser, P2PRegistryKey(), QStringLiteral("Club ID"), read.clubId);
    }
    if (!read.clubName.isEmpty())
        registry.SetRegString(Hive::CurrentUser, P2PRegistryKey(), QStringLiteral("Club Name"), read.clubName);
}

}  // namespace qm
