// The questions about auto-saves kept for recovery (the recovery store keeps the files):
// offered at each start and by Recover Last Auto-save until recovered or discarded.
#include "program/mainwindow/FileCommands.h"

#include "platform/AppContext.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/recovery/RecoveryStore.h"
#include "program/mainwindow/ResultLines.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <optional>
#include <vector>

namespace qm {

namespace {

// "of Mar 5, 2012 at 19:30 (Club Pairs, 24 results)": when it was written, the event and
// how many results it holds, as far as they are known.
QString OfferDescription(const RecoveryStore::Kept& kept)
{
    // The C locale keeps the month names English, like the rest of the text, whatever language the
    // system uses.
    QString text =
        QStringLiteral("of ") + QLocale::c().toString(kept.saved, QStringLiteral("MMM d, yyyy 'at' hh:mm:ss"));
    QStringList what;
    if (!kept.event.trimmed().isEmpty())
        what << kept.event.trimmed();
    // A negative count means the number is unknown and is left out; a count of 0 is still shown,
    // as "0 results".
    if (kept.results >= 0)
        what << (kept.results == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(kept.results));
    // With neither an event name nor a count the brackets are left out altogether.
    if (!what.isEmpty())
        text += QStringLiteral(" (") + what.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

// What Discard does to a kept file, as the questions say it: "they are no longer offered ...".
QString DiscardedNote(const RecoveryStore::Kept& kept)
{
    // Both texts begin with "they": the discard question cuts off that first letter and puts a
    // capital T before the rest, so a rewording has to keep the beginning.
    if (kept.another)
        return QStringLiteral("they are no longer offered to you; the file stays as it is for the one who left it.");
    return QStringLiteral("they are no longer offered, and the file stays on disc as ")
           + RecoveryStore::DatedName(QFileInfo(kept.file).absolutePath(), QStringLiteral("Autosave discarded "),
                                      kept.saved, 1)
           + QLatin1Char('.');
}

}  // namespace

QStringList MainFileCommands::UnrecoveredAutosaves() const
{
    QStringList files;
    for (const RecoveryStore::Kept& kept : state_.program.recovery->Offers())
        files << kept.file;
    return files;
}

// Thins out the offers before the user is asked about them. The list and the result lines of each
// file are read once at the beginning, and the dropped flags record which of those entries have
// gone since, because the list itself is not read again.
void MainFileCommands::DropRepeatedOffers()
{
    RecoveryStore& store = *state_.program.recovery;
    const QList<RecoveryStore::Kept> offers = store.Offers();
    std::vector<std::optional<ResultLines>> lines;
    for (const RecoveryStore::Kept& kept : offers)
        lines.push_back(LinesOfFile(state_.program, kept.file));
    std::vector<bool> dropped(lines.size(), false);
    // The event the start read (a file named, its crashed auto-save) may hold them already.
    const ResultLines event = LinesOfEvent(state_.program.Event());
    for (size_t i = 0; i < lines.size(); ++i) {
        // A file that gave no result lines is left on offer: there is nothing to show that its
        // results are also held elsewhere.
        if (!lines[i] || lines[i]->empty())
            continue;
        if (HoldsAll(event, *lines[i])) {
            // Only a name returned by the store counts as done. Without one the offer is not
            // marked as dropped and goes on to be compared with the other offers below.
            if (const std::optional<QString> as = store.FollowTakenIn(offers.at(static_cast<qsizetype>(i)).file)) {
                TraceLine(QStringLiteral("Auto-save whose results the event read at the start holds kept beside it: ")
                          + *as);
                dropped[i] = true;
                continue;
            }
        }
        // Of two that hold the same lines, the one offered first stays. A kept file read
        // whole into the run that then never closed goes when that run's auto-save holds
        // its lines or the corrections made to them.
        const RecoveryStore::Kept& offer = offers.at(static_cast<qsizetype>(i));
        // An offer already dropped must not serve as the holder of another one's lines. Without
        // that test two files could each be dropped on the strength of the other, and the results
        // would no longer be offered at all.
        for (size_t j = 0; j < lines.size(); ++j) {
            if (j == i || dropped[j] || !lines[j])
                continue;
            // Despite its name, this is just the other offer of the pair; j may be smaller than i.
            const RecoveryStore::Kept& later = offers.at(static_cast<qsizetype>(j));
            // The last part settles ties. If offers 0 and 1 hold equal lines, then for i = 0, j =
            // 1 the test fails and 0 stays, while for i = 1, j = 0 it succeeds and 1 goes. If
            // offer 1 holds all of 0's lines and more, 0 goes although it was offered first.
            const bool holds = HoldsAll(*lines[j], *lines[i]) && !(*lines[j] == *lines[i] && j > i);
            // Lines that were replaced, not merely repeated, count as held only under all these
            // conditions: the offer was taken in by a run, and the other file comes from the last
            // run and from this user. Otherwise a differing line might be a result found nowhere
            // else.
            const bool corrected =
                offer.takenIn && later.fromLastRun && !later.another && HoldsAllOrReplaced(*lines[j], *lines[i]);
            if (!holds && !corrected)
                continue;
            if (const std::optional<QString> as = store.DropRepeated(offer.file, later.file)) {
                TraceLine(QStringLiteral("Auto-save whose results another kept auto-save holds discarded as ") + *as);
                dropped[i] = true;
            }
            // The first offer that matches ends the search, even if the store could not drop this
            // one; it then simply stays on offer.
            break;
        }
    }
}

// Asks about one kept file and acts on the answer. The result is true only if the user chose to
// recover and RecoverKept succeeded; leaving the file, discarding it and a failed recovery all
// give false. The meaning of No depends on the caller: at the start it keeps the file, from the
// menu it discards it.
bool MainFileCommands::OfferUnrecoveredAutosave(const QString& file, RecoveryOffer offer)
{
    Prompter& prompter = state_.program.app.prompter();
    RecoveryStore& store = *state_.program.recovery;
    const RecoveryStore::Kept kept = store.Describe(file);
    const QString saved = OfferDescription(kept);
    // At the start the question comes unasked, so its No is harmless and discarding has a button
    // of its own.
    if (offer == RecoveryOffer::AtStart) {
        const QString opening =
            kept.another ? QStringLiteral("An auto-save ") + saved
                               + QStringLiteral(" was left by another user of this folder. It")
            : kept.fromLastRun
                ? QStringLiteral("Quillmark did not close normally. Its auto-save ") + saved
                : QStringLiteral("An earlier run of Quillmark left an auto-save ") + saved + QStringLiteral(". It");
        // The opening ends either with the description or with a new sentence's "It", so that
        // "holds results" can follow in all three cases.
        const MsgAnswer answer = prompter.ask(
            QStringLiteral("Recover Last Auto-save"),
            opening + QStringLiteral(" holds results that were not saved to a results file. They are kept in:\n\n")
                + file
                + QStringLiteral("\n\nDo you want to recover them now?\n\nIf you answer No, the file stays as it "
                                 "is: File > Recover Last Auto-save offers it again, and so does each start of "
                                 "Quillmark, until you recover the results or discard them.\n\nDiscard discards "
                                 "them, once you have confirmed it."),
            MsgIcon::Question, MsgButtons::YesNoDiscard);
        // Discarding takes a second question here, and any answer but Yes to it leaves the file on
        // offer.
        if (answer == MsgAnswer::Discard
            && prompter.ask(QStringLiteral("Discard Auto-save"),
                            QStringLiteral("Discard the results kept in:\n\n") + file + QStringLiteral("\n\nT")
                                + DiscardedNote(kept).mid(1),
                            MsgIcon::Question, MsgButtons::YesNo, 2)
                   == MsgAnswer::Yes)
            DiscardKept(file);
        return answer == MsgAnswer::Yes && RecoverKept(file);
    }
    // The user asked for this one, so No discards without a further question, as the text says,
    // and Cancel is the answer that keeps the file.
    const MsgAnswer answer = prompter.ask(
        QStringLiteral("Recover Last Auto-save"),
        QStringLiteral("An auto-save ") + saved
            + (kept.another ? QStringLiteral(", left by another user of this folder, holds results of a run of "
                                             "Quillmark that did not close normally; they were not saved to a "
                                             "results file:\n\n")
                            : QStringLiteral(" holds results of a run of Quillmark that did not close normally; they "
                                             "were not saved to a results file:\n\n"))
            + file + QStringLiteral("\n\nYes recovers them now.\n\nNo discards them: ") + DiscardedNote(kept)
            + QStringLiteral("\n\nCancel keeps them, to be offered again."),
        MsgIcon::Question, MsgButtons::YesNoCancel, 3);
    if (answer == MsgAnswer::Yes)
        return RecoverKept(file);
    if (answer == MsgAnswer::No)
        DiscardKept(file);
    return false;
}

// Recovers one kept file, and returns false if the results now loaded may not be replaced or the
// file could not be recovered.
bool MainFileCommands::RecoverKept(const QString& file)
{
    // Tested before Adopt, so that a refusal does not leave behind a copy made for nothing.
    if (!state_.CanLoadNewResults())
        return false;
    // Another home's evening is recovered from a copy of this home's own: the file stays
    // for the one who left it.
    return RecoverAutosaveFile(state_.program.recovery->Adopt(file), true);
}

// Gives the file up through the store. Success is only traced, while a failure is shown, since the
// user would otherwise be surprised to be offered the file again.
void MainFileCommands::DiscardKept(const QString& file)
{
    if (const std::optional<QString> as = state_.program.recovery->Discard(file))
        TraceLine(QStringLiteral("Unrecovered autosave discarded as ") + *as);
    else
        state_.program.app.prompter().warn(
            QStringLiteral("Auto-save Not Discarded"),
            QStringLiteral("The file could not be renamed, and will be offered again:\n\n") + file);
}

// Returns true when recovery may go ahead: there was nothing unsaved, the user chose not to save,
// or the save went through. Cancel, or a save that was not completed, gives false.
bool MainFileCommands::SaveBeforeRecovering(const QString& file)
{
    EventModel& event = state_.program.Event();
    // An event without results has nothing to lose, even if it is marked as changed.
    if (!state_.ResultsChangedSinceSave || event.result.IsEmpty(true))
        return true;
    const MsgAnswer answer = state_.program.app.prompter().ask(
        QStringLiteral("Results Not Saved"),
        QStringLiteral("The results now in Quillmark are in no saved results file. Do you want to save them "
                       "before recovering:\n\n")
            + file
            + QStringLiteral("\n\nIf you answer No, they are not lost: their auto-save is kept and offered "
                             "again, as the recovered file is until its results are saved."),
        MsgIcon::Question, MsgButtons::YesNoCancel, 3);
    if (answer == MsgAnswer::No)
        return true;
    if (answer != MsgAnswer::Yes)
        return false;
    if (state_.HasResultsFileName)
        Save();
    else
        SaveAs();
    // The flag tells whether the save really happened. If the user backs out of choosing a file
    // name, it is still set and the recovery must not replace the results.
    return !state_.ResultsChangedSinceSave;
}

}  // namespace qm
