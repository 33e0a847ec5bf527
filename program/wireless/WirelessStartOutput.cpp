// What a start writes, through its one writer: within the start, on the session's own
// database; as an output, for the event as it stands into a folder of its own (the
// terminals' database, its rows as text, and the app's first files over it), where
// nothing of the running session is touched: its database object, its exchange and the
// boards' published marks stay as they were.
#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/SharedFolder.h"
#include "program/scoring/Board.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/WirelessSession.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>

#include <utility>
#include <vector>

namespace qm {

namespace {

// The exchange's host for an output: the output's database, the expected results of the
// session written, and the errors the exchange would show kept to be raised.
class OutputTrickpostHost : public TrickpostHost {
public:
    OutputTrickpostHost(Tabulink& bm, EventModel& event, Membership& members, ExpectedResults expected)
        : bm_(bm), event_(event), members_(members), expected_(std::move(expected))
    {}
    Tabulink& WirelessObject(const QString&) override { return bm_; }
    void ShowTrickpostError(const QString& text) override { errors_ << text; }
    const ExpectedResults& Expected() const override { return expected_; }
    EventModel& Event() override { return event_; }
    Membership* MembershipList() override { return &members_; }
    int PlayedSession() override { return expected_.Session(); }
    const QStringList& Errors() const { return errors_; }

private:
    Tabulink& bm_;
    EventModel& event_;
    Membership& members_;
    ExpectedResults expected_;
    QStringList errors_;
};

// The boards' published marks of a session, put back as they were when it goes.
class PublishedMarks {
public:
    PublishedMarks(const EventModel& event, int session)
    {
        for (cBoard* board : trickpost::SessionBoards(event, session))
            marks_.emplace_back(board, board->IsPublished());
    }
    ~PublishedMarks()
    {
        for (const auto& [board, published] : marks_)
            board->MarkAsPublished(published);
    }
    PublishedMarks(const PublishedMarks&) = delete;
    PublishedMarks& operator=(const PublishedMarks&) = delete;

private:
    std::vector<std::pair<cBoard*, bool>> marks_;
};

// The text written whole under its name, through a temporary file renamed over it.
void WriteTextFile(TrickpostFolder& folder, const QString& path, const QString& text)
{
    const QString temporary = path + QStringLiteral(".tmp");
    {
        const std::unique_ptr<TrickpostTempFile> file = folder.create(temporary);
        file->write(text.toUtf8());
        file->finish();
    }
    QString why;
    if (folder.rename(temporary, path, &why) != TrickpostFolder::RenameResult::kDone)
        throw Error::User(QStringLiteral("Wireless scoring"), QStringLiteral("Cannot write ") + path + u' ' + why);
}

}  // namespace

void WirelessControl::WriteStartOutput(const QString&, const WirelessStartChoices&)
{
    throw Error::User(QStringLiteral("Wireless scoring"), QStringLiteral("Wireless scoring interface not configured."));
}

void WirelessHost::WriteStartFiles(WirelessControl& session, const QString& folder, const WirelessStartChoices& choices)
{
    session.WriteStartOutput(folder, choices);
}

void WirelessSession::WriteStartOutput(const QString& folder, const WirelessStartChoices& choices)
{
    const QString date = FormattedDate(CompetitionDate());
    const QString path =
        QDir(folder).filePath(choices.fileName.isEmpty() ? date + QStringLiteral(".bws") : choices.fileName);
    // Within a start, its own database: the session plays on what is written.
    if (start_ && SharedFolder::SameFile(path, CurrentWirelessDatabase)) {
        Tabulink& bm = Link();
        TraceLine(QStringLiteral("Setting path into Tabulink"));
        bm.SetDatabaseFullPath(path);
        const bool leads = start_->leadValidation;
        TrickpostInterface* app = start_->options.UseAndroidTrickpost ? trickpost_.get() : nullptr;
        start_->stopped = !WriteStartFiles(
            bm, FirstWirelessSession, app, [this](const QString& line) { Log(line); },
            [this, &bm, leads] { return !leads || WriteHandRecords(bm); });
        return;
    }
    EventModel& event = host_.Event();
    Tabulink bm(TabulinkEnvironment{services_.settings, services_.clock, &services_.trace});
    if (choices.options)
        bm.SetBridgemateVersion(choices.options->SelectedBridgemateVersion);
    bm.SetDatabaseFullPath(path);
    DiskTrickpostFolder files;
    // The app's files, as the start writes them once the database is filled.
    const int played = event.competition.NumberOfSessions();
    const PublishedMarks marks(event, played);
    OutputTrickpostHost host(bm, event, host_.Members(), ExpectedIn(played));
    TrickpostInterface app(TrickpostServices{&services_.clock, &files, &host});
    app.Initialise(version_);
    const bool served = !choices.options || choices.options->UseAndroidTrickpost;
    WriteStartFiles(
        bm, FirstSessionToPlay(), served ? &app : nullptr, [](const QString&) {}, [] { return true; });
    if (!host.Errors().isEmpty())
        throw Error::User(TrickpostInterface::kSource, host.Errors().join(u'\n'));
    // The exchange's own logs are the program's, not the app's: they do not stay.
    for (const QString& log : files.list(folder, {QStringLiteral("*.txt")}))
        files.remove(QDir(folder).filePath(log));
    WriteTextFile(files, QDir(folder).filePath(date + QStringLiteral(" rows.txt")),
                  bm.RowsAsText(static_cast<qint16>(choices.section)).join(u'\n') + u'\n');
}

}  // namespace qm
