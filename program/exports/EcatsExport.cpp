/*
 * Builds the four eCats texts from the scored event, writes them as Windows-1252 files and hands
 * them to the mail program. AskSettings puts its questions first and returns the settings;
 * WriteOutput then makes the checks again, raising an Error where AskSettings would have asked or
 * warned, and when called for the director goes on from WriteFiles to OfferFiles and Mail. Scoring
 * has to come before the texts, which read the event's results as they stand. The minorErrors flag
 * travels from ResultsText through WriteFiles to OfferFiles, which asks about it before mailing.
 */
#include "program/exports/EcatsExport.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/exports/EcatsSettings.h"
#include "program/files/EventModel.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/ScoringMethods.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/Contract.h"
#include "program/scoring/ResultEntryData.h"
#include "program/scoring/ScoreLine.h"

#include <algorithm>

namespace qm {

namespace {

const QString kEcatsCrLf = QStringLiteral("\r\n");
const QString kEcatsTab = QStringLiteral("\t");
const QString kEcatsEmptyQuoted = QStringLiteral("\"\"");
const QString kEcatsWholeEventOnly =
    QStringLiteral("You cannot export a single section to eCats.  You can only do a full export.");

// One line: an empty first field, then the fields, tab-separated.
QString EcatsLine(const QStringList& fields)
{
    // EndText, for example, comes out as a tab, End and CR LF.
    return kEcatsTab + fields.join(kEcatsTab) + kEcatsCrLf;
}

QString EcatsPercent(int percent)
{
    // The width is a minimum filled up with zeros: 5 gives "05" and 60 gives "60", so ResultsText
    // can run two percentages together without a separator.
    return QStringLiteral("%1").arg(percent, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString EcatsExport::EcatsQuote(const QString& text)
{
    QString quoted = text;
    // Inner quotes are dropped rather than doubled, so they cannot end the field early: The "Oak"
    // Club is written as "The Oak Club".
    quoted.remove(QLatin1Char('"'));
    return u'"' + quoted + u'"';
}

QString EcatsExport::EcatsBoolean(bool flag)
{
    return EcatsQuote(flag ? QStringLiteral("true") : QStringLiteral("false"));
}

// WriteFiles pairs these paths with its texts by position, so a change of order here needs the
// same change there.
QStringList EcatsExport::FilePaths(const QString& folder)
{
    QStringList paths;
    for (const char* name : {"c.txt", "p.txt", "r.txt", "e.txt"})
        paths << JoinPath(folder, QString::fromLatin1(name));
    return paths;
}

QString EcatsExport::ClubText(const EcatsSettings& s) const
{
    const EventModel& event = *sources_.event;
    // The event's own date wins over the clock. With neither, the date stays invalid, QDate turns
    // it into an empty string and the field is written as an empty pair of quotes.
    QDate date = sources_.competitionDate;
    if (!date.isValid() && sources_.clock)
        date = sources_.clock->now().date();
    // The service reads the date with "/" whatever the desktop's own separator.
    const QString dateText = date.toString(QStringLiteral("dd/MM/yyyy"));
    // The file holds the one session on view (an event of more is refused), in the
    // layout its run ranked it in.
    const bool mitchell = event.result.MitchellIn(event.competition.CurrentSession());
    // Nothing in the line names its fields, so their order is the format. The numbers go bare,
    // while texts and flags are quoted.
    return EcatsLine(
        {QStringLiteral("1"), EcatsBoolean(mitchell), QString::number(event.result.MaxBoardNo(-1, 0, false)),
         QString::number(event.competition.DefaultBoardsPerSet()), EcatsBoolean(false), EcatsQuote(s.club),
         EcatsQuote(s.town), EcatsQuote(s.county), EcatsQuote(s.country), EcatsQuote(s.contact), EcatsQuote(s.phone),
         EcatsQuote(s.fax), EcatsQuote(s.email), QStringLiteral("\"false\""), QString::number(s.SessionNumber),
         EcatsQuote(QStringLiteral("QZ") + sources_.programVersion), EcatsQuote(dateText), EcatsQuote(s.eventName)});
}

QString EcatsExport::PairsText() const
{
    const EventModel& event = *sources_.event;
    const bool mitchell = event.result.MitchellIn(event.competition.CurrentSession());
    QString text;
    for (const CompetitorPtr& c : event.result.GetCompetitorSet(1, 0, 0, -1, false)) {
        QString direction;
        // Only a Mitchell gives the pairs a direction: pole 1 is NS and any other value EW. In
        // other layouts the field stays an empty pair of quotes.
        if (mitchell)
            direction = c->PolesPlayed(0) == 1 ? QStringLiteral("NS") : QStringLiteral("EW");
        text += EcatsLine({QStringLiteral("0"), QStringLiteral("0"), c->IDString(2),
                           EcatsQuote(c->Name(false, false, true)), EcatsQuote(c->IndividualFullName(false)),
                           EcatsQuote(c->IndividualFullName(true)), EcatsQuote(direction),
                           EcatsQuote(c->EBUNumber(false)), EcatsQuote(c->EBUNumber(true))});
    }
    return text;
}

// The top is two match points for each other result on the most played board: 7 plays give 7 * 2 -
// 2 = 12. The count starts at 2, so the answer is never below 2, even when no board has been
// played.
int EcatsExport::Top() const
{
    const EventModel& event = *sources_.event;
    cBoardIndex index(event.env);
    int most = 2;
    for (cBoard* board = index.BOF(event.competition.CurrentSession(), false, 1, 0, 0, false); board && !index.AtEOF();
         board = index.NextBoard())
        most = std::max(most, board->TimesPlayed(0));
    return most * 2 - 2;
}

// Goes through the boards of the current session and, within each, its score lines: a genuine
// score is written in full, an award as percentages. minorErrors is only ever set to true here, so
// the caller must start it at false.
QString EcatsExport::ResultsText(const EcatsSettings& s, bool& minorErrors) const
{
    EventModel& event = *sources_.event;
    const int session = event.competition.CurrentSession();
    // Section letters appear from two sections up; with one section the field is an empty pair of
    // quotes.
    const bool sectionLetters = event.competition.NumberOfSections(static_cast<qint16>(session)) >= 2;
    const QString sessionNo = QString::number(s.SessionNumber);
    const int top = Top();
    cContract contract;
    QString text;
    cBoardIndex index(event.env);
    // The pointer is tested before AtEOF on each turn, so a null board ends the walk before
    // anything is read from it.
    for (cBoard* board = index.BOF(session, false, 1, 0, 0, false); board && !index.AtEOF();
         board = index.NextBoard()) {
        for (int i = 1; i <= board->ScoreLines(0); ++i) {
            const CompetitorPtr ns = event.result.MakeSureCompetitorExists(board->NSPair(i), false);
            const CompetitorPtr ew = event.result.MakeSureCompetitorExists(board->EWPair(i), true);
            // Both pairs' IDs go into the line, so a score line with either pair missing is left
            // out.
            if (!ns || !ew)
                continue;
            const qint16 score = board->NSScore(i);
            const QString boardNo = QString::number(board->boardNo);
            // Bridge scores are multiples of 10, so this picks out the genuine ones, including 0
            // for a passed-out board. A value that is neither this nor kAwarded writes no line.
            if (score % 10 == 0) {
                const QString section = sectionLetters ? SectionLetter(ns->SectionNo(session)) : QString();
                // There may be no row for the line; its two points fields are then written as 0.
                const std::optional<cResultEntryData> row = board->GetResultData(i, 0, false);
                // One contract object serves all the lines, so it has to be set again before
                // ParsedOK and the later calls read it.
                contract.SetScoreAsString(board->ContractInformation(i));
                // A passed-out board has no contract to give: written as one that does not parse.
                const bool parsed = contract.ParsedOK() && !contract.PassedOut();
                // The sign of the score picks its column: 420 is written as 420 and 0, -50 as 0
                // and 50. When parsed is false the contract and declarer are empty quotes and the
                // tricks a quoted 0.
                text += EcatsLine(
                    {QStringLiteral("0"), kEcatsEmptyQuoted, EcatsQuote(section), boardNo, ns->IDString(0),
                     ew->IDString(0), QString::number(score >= 0 ? score : 0), QString::number(score < 0 ? -score : 0),
                     QStringLiteral("0"),
                     parsed ? EcatsQuote(QString::number(contract.Level()) + contract.DenominationAsString())
                            : kEcatsEmptyQuoted,
                     EcatsQuote(parsed ? QString::number(contract.TricksMade()) : QStringLiteral("0")),
                     parsed ? EcatsQuote(contract.Declarer()) : kEcatsEmptyQuoted,
                     row ? row->OriginalNSPts : QStringLiteral("0"), row ? row->OriginalEWPts : QStringLiteral("0"),
                     kEcatsEmptyQuoted, sessionNo, QStringLiteral("0"), QStringLiteral("0")});
            } else if (score == nsscore::kAwarded) {
                // Both awards are worked out against the one top taken over the whole session, not
                // against this board's own number of plays.
                const int nsPercent = ns->ActualPercentAward(board->boardNo, top);
                const int ewPercent = ew->ActualPercentAward(board->boardNo, top);
                // A negative percentage marks an award that cannot be given this way. Its line is
                // left out and the export goes on; the flag later makes OfferFiles ask before
                // mailing.
                if (nsPercent < 0 || ewPercent < 0) {
                    minorErrors = true;
                    continue;
                }
                // The award travels in a single quoted field, NS first: 60 and 40 become "A6040",
                // 5 and 60 become "A0560". The score columns hold 0.
                text += EcatsLine({QStringLiteral("0"), kEcatsEmptyQuoted, kEcatsEmptyQuoted, boardNo, ns->IDString(0),
                                   ew->IDString(0), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                   kEcatsEmptyQuoted, kEcatsEmptyQuoted, kEcatsEmptyQuoted, QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   EcatsQuote(u'A' + EcatsPercent(nsPercent) + EcatsPercent(ewPercent)), sessionNo,
                                   QStringLiteral("0"), QStringLiteral("0")});
            }
        }
    }
    return text;
}

QString EcatsExport::EndText()
{
    return EcatsLine({QStringLiteral("End")});
}

// The first reason found is the one given. Refused shows it with its title and WriteOutput raises
// its text alone, so a rule added here holds for both.
std::optional<EcatsExport::Refusal> EcatsExport::FormRefusal() const
{
    const EventModel& event = *sources_.event;
    const cCompetition& c = event.competition;
    if (c.Individual())
        return Refusal{QStringLiteral("Not a pairs competition"),
                       QStringLiteral("The eCats scoring system does not support individual competitions.")};
    if (event.result.Scoring() != ScoringMethod::kMatchPoints)
        return Refusal{QStringLiteral("Not a pairs competition"),
                       QStringLiteral("The eCats scoring system only supports pairs scoring.")};
    if (c.NumberOfSessions() > 1)
        return Refusal{QStringLiteral("More than one round"),
                       QStringLiteral("You cannot export a multi-round competition to eCats.")};
    if (c.BoxNos(1, true).Count() >= 2)
        return Refusal{
            QStringLiteral("More than one physical board set"),
            QStringLiteral("You cannot export a competition which uses multiple physical board sets to eCats.")};
    return std::nullopt;
}

// True means stop, and by then the director has been told why or has declined. The order counts:
// the form is checked before the director is asked about the filter, the filter is cleared before
// the event is checked and scored, and GotSomeScores is read only after ScoreUp.
bool EcatsExport::Refused()
{
    EventModel& event = *sources_.event;
    Prompter& prompter = *sources_.prompter;
    if (const std::optional<Refusal> refusal = FormRefusal()) {
        prompter.warn(refusal->title, refusal->text);
        return true;
    }
    if (event.result.SectionFilter != 0) {
        const MsgAnswer answer = prompter.ask(QStringLiteral("Cancel section filter?"),
                                              kEcatsWholeEventOnly + kEcatsCrLf + kEcatsCrLf
                                                  + QStringLiteral("Do you want to cancel your section filter?"),
                                              MsgIcon::Question, MsgButtons::YesNo);
        // Any answer but Yes ends the export and leaves the filter as it was.
        if (answer != MsgAnswer::Yes)
            return true;
        host_.ClearSectionFilter();
    }
    try {
        event.result.CheckValidFor(kExportEcats);
    } catch (const Error& e) {
        prompter.warn(QStringLiteral("eCats error"), e.description());
        return true;
    }
    host_.ScoreUp();
    if (!event.result.GotSomeScores()) {
        prompter.warn(QStringLiteral("Export Error"), QStringLiteral("No results to export"));
        return true;
    }
    return false;
}

bool EcatsExport::OfferToCreateFolder(const QString& folder)
{
    // An empty name counts as nothing to create and is let through without a question.
    if (folder.isEmpty() || FolderExists(folder))
        return true;
    Prompter& prompter = *sources_.prompter;
    if (prompter.ask(
            QStringLiteral("Folder not found"),
            QStringLiteral("Folder:\n") + folder + QStringLiteral("\ndoes not exist.  Would you like to create it?"),
            MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;
    try {
        CreateHierarchy(folder, true, false);
    } catch (const Error& e) {
        prompter.warn(QStringLiteral("Failed to create folder"), e.description());
        return false;
    }
    return true;
}

// All four texts are built before the first file is opened, so an Error raised while building them
// touches no file. The files are then written and committed one at a time; a failure ends the
// loop, and those already committed stay.
bool EcatsExport::WriteFiles(const EcatsSettings& settings, bool& minorErrors)
{
    const QStringList paths = FilePaths(settings.folder);
    const QString texts[] = {ClubText(settings), PairsText(), ResultsText(settings, minorErrors), EndText()};
    Prompter& prompter = *sources_.prompter;
    for (int i = 0; i < paths.size(); ++i) {
        std::unique_ptr<AtomicWriter> file;
        // Opening and writing are tried separately so that the director is pointed to the likely
        // cause, the folder or the disk.
        try {
            file = std::make_unique<AtomicWriter>(paths[i]);
        } catch (const Error&) {
            prompter.warn(QStringLiteral("Failed to create output file."),
                          QStringLiteral("Failed to create file:") + kEcatsCrLf + kEcatsCrLf + paths[i] + kEcatsCrLf
                              + kEcatsCrLf + QStringLiteral("Check that the folder exists."));
            return false;
        }
        try {
            // Letters the code page lacks go as their base letters, as in the text reports.
            file->write(cp1252::Encode(cp1252::Readable(texts[i])));
            // Inside the try, so a failure to commit is reported as a write error too.
            file->commit();
        } catch (const Error&) {
            prompter.warn(QStringLiteral("Write Fail."), QStringLiteral("Write error on output file:") + kEcatsCrLf
                                                             + kEcatsCrLf + paths[i] + kEcatsCrLf + kEcatsCrLf
                                                             + QStringLiteral("Could your disk be full?"));
            return false;
        }
    }
    return true;
}

// Checks the names and places that ClubText and PairsText write, using the same competitor set and
// the same name calls. A name field added to either text needs adding here, or its changed letters
// go unmentioned. Phone, fax and email are not checked.
QStringList EcatsExport::NamesInOtherLetters(const EcatsSettings& s) const
{
    QStringList named;
    const auto check = [&named](const QString& text) {
        const QString line = text + QStringLiteral(" as ") + cp1252::Readable(text);
        // A line already listed is not added again, so a player or club name that turns up twice
        // is reported once.
        if (!cp1252::Fits(text) && !named.contains(line))
            named << line;
    };
    for (const QString* text : {&s.club, &s.town, &s.county, &s.country, &s.contact, &s.eventName})
        check(*text);
    for (const CompetitorPtr& c : sources_.event->result.GetCompetitorSet(1, 0, 0, -1, false))
        for (const QString& name :
             {c->Name(false, false, true), c->IndividualFullName(false), c->IndividualFullName(true)})
            check(name);
    return named;
}

void EcatsExport::WarnOfNamesInOtherLetters(const EcatsSettings& settings) const
{
    const QStringList named = NamesInOtherLetters(settings);
    if (named.isEmpty())
        return;
    sources_.prompter->warn(QStringLiteral("Names written in other letters"),
                            QStringLiteral("The eCats files hold only the letters of Windows-1252. These names "
                                           "have others and were written in the nearest letters it has:")
                                + kEcatsCrLf + kEcatsCrLf + named.join(kEcatsCrLf));
}

// The files are already in the folder when this runs, so a failure only changes the message: it
// then tells the director how to send them by hand.
void EcatsExport::Mail(const EcatsSettings& settings)
{
    Prompter& prompter = *sources_.prompter;
    // The trimmed address is the one checked and used; the failure message shows it as it was
    // entered.
    const QString address = settings.ecatsEmail.trimmed();
    // This text stands when there is no mailer. Otherwise the address check or the answer from
    // compose replaces it, and an empty string means the message was handed over.
    QString failure = QStringLiteral("There is no mail program.");
    if (!IsPassableMailAddress(address))
        failure = QStringLiteral("The eCats address cannot be used.");
    else if (sources_.mailer)
        failure = sources_.mailer->compose(QStringLiteral("Bridge Results"), QStringLiteral("Bridge Results Attached"),
                                           {address}, {}, FilePaths(settings.folder));
    if (!failure.isEmpty()) {
        prompter.ask(QStringLiteral("Failed to send files to eCats"),
                     QStringLiteral("The Ecats Sims files c.txt, p.txt, r.txt and e.txt have been created in folder ")
                         + settings.folder + QStringLiteral(".") + kEcatsCrLf + kEcatsCrLf
                         + QStringLiteral("Unfortunately the attempt to send these automatically to eCats has "
                                          "failed. You therefore need to send an email to ")
                         + settings.ecatsEmail
                         + QStringLiteral(", attaching the above four files, in order for your results to be "
                                          "included in the competition."),
                     MsgIcon::Information, MsgButtons::OK);
        return;
    }
    // The mail program was handed the files; whether it attached them is not known here.
    prompter.ask(QStringLiteral("Results Exported OK"),
                 QStringLiteral("Ecats Sims files c.txt, p.txt, r.txt and e.txt have been exported from folder ")
                     + settings.folder
                     + QStringLiteral(" and handed to your mail program. Please check that all four files are "
                                      "attached to the message before you send it."),
                 MsgIcon::Information, MsgButtons::OK);
}

// Works with or without AskSettings before it, so it makes the checks itself. A section filter
// still on raises an Error here instead of being offered for clearing.
void EcatsExport::WriteOutput(const QString& folder, const EcatsSettings* chosen, bool director)
{
    const QString source = QStringLiteral("eCats");
    if (const std::optional<Refusal> refusal = FormRefusal())
        throw Error::User(source, refusal->text);
    EventModel& event = *sources_.event;
    if (event.result.SectionFilter != 0)
        throw Error::User(source, kEcatsWholeEventOnly);
    event.result.CheckValidFor(kExportEcats);
    host_.ScoreUp();
    if (!event.result.GotSomeScores())
        throw Error::User(source, QStringLiteral("No results to export"));
    EcatsSettings settings;
    // Without chosen settings the stored ones are read from the registry, and Cancelled is set to
    // false because no window was shown.
    if (chosen) {
        settings = *chosen;
    } else {
        settings.Initialise(*sources_.registry, folder);
        settings.Cancelled = false;
    }
    // The folder argument wins over the one in the settings, so the paths written, the paths
    // mailed and the folder named in the messages agree.
    settings.folder = folder;
    bool minorErrors = false;
    if (!WriteFiles(settings, minorErrors)) {
        // WriteFiles has already shown its warning, so the director is not told twice; other
        // callers learn of it from the Error.
        if (director)
            return;
        throw Error::User(source, QStringLiteral("The eCats files were not written"));
    }
    // Other callers get the files alone, without the names warning, the awards question or the
    // mail.
    if (director)
        OfferFiles(settings, minorErrors);
}

// An empty result from any step ends the export, except for ShowPlayerNumbers, which returns
// nothing to check. No export file is written yet, though the folder may be created.
std::optional<EcatsSettings> EcatsExport::AskSettings()
{
    if (Refused())
        return std::nullopt;
    host_.ShowPlayerNumbers();
    EcatsSettings settings;
    // Cancelling can show in either of two ways, a false return or the Cancelled flag, and both
    // stop here.
    if (!host_.ShowEcatsSettings(settings) || settings.Cancelled)
        return std::nullopt;
    // The folder offered by default is the program's data folder, which a fresh home
    // does not have yet: the director is asked to make it rather than told of a failure.
    if (!OfferToCreateFolder(settings.folder))
        return std::nullopt;
    return settings;
}

void EcatsExport::OfferFiles(const EcatsSettings& settings, bool minorErrors)
{
    // Comes before the question and the mail, so the director knows of changed names before the
    // files are handed over.
    WarnOfNamesInOtherLetters(settings);
    if (minorErrors) {
        const MsgAnswer answer = sources_.prompter->ask(
            QStringLiteral("Results Export Created with Minor Errors."),
            QStringLiteral("Your result includes director awards which are not supported by the Ecats scoring "
                           "system.  These awards have been ignored.")
                + kEcatsCrLf + kEcatsCrLf
                + QStringLiteral("The Ecats scoring system only accepts genuine scores and percentage awards.  It is "
                                 "recommended that you remove all unsupported director awards before clicking OK to "
                                 "upload your result.")
                + kEcatsCrLf + kEcatsCrLf
                + QStringLiteral("Despite this error, the Ecats Sims files c.txt, p.txt, r.txt and e.txt have been "
                                 "exported to folder ")
                + settings.folder + QStringLiteral(" and will be exported to eCats if you click OK."),
            MsgIcon::Question, MsgButtons::OKCancel);
        // Cancel stops only the mailing; the four files stay in the folder.
        if (answer != MsgAnswer::OK)
            return;
    }
    Mail(settings);
}

}  // namespace qm
