/*
 * Puts the tool menu items into the command registry as closures over this object and carries out
 * their work: starting add-on programs, switching the club database, asking about registration and
 * filling an event with random results. The closures look up the event, settings and services when
 * an item is chosen, so this object must outlive the menus. An add-on goes from its menu item
 * through LaunchAddOnProgram to the platform's launcher, with the timer's arguments worked out
 * from the movement on the way. Failed launches, unmet conditions and a missing database file are
 * told through the prompter.
 */
#include "program/mainwindow/ToolsCommands.h"

#include "platform/AppContext.h"
#include "platform/Folders.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/files/EventModel.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/mainwindow/FileTypeRegistration.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/TestResults.h"
#include "program/entry/EntrySeams.h"
#include "program/foundation/EventNotifier.h"
#include "program/movements/Movement.h"
#include "program/names/Membership.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>
#include <functional>

namespace qm {

namespace {

const QString kToolsDatabaseNotFound = QStringLiteral("Database not found.");

}  // namespace

void ToolsCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    auto add = [&commands](const char* item, const char* title, std::function<void()> run) {
        commands.Register({QString::fromLatin1(item), QString::fromLatin1(title), {}, std::move(run)});
    };
    // Two menu items share this action. The arguments are worked out inside the closure, at the
    // click, so they follow the session that is current then and not the one at registration.
    for (const char* item : {"mnuToolsTimer", "mnuCompTimer"})
        add(item, "Competition Timer", [this] {
            LaunchAddOnProgram(QStringLiteral("Clockwain"), QStringLiteral("Competition Timer"),
                               TimerArguments(context_.Event().competition));
        });
    add("mnuToolsSeatmock", "Seatmock",
        [this] { LaunchAddOnProgram(QStringLiteral("Seatmock"), QStringLiteral("Seatmock"), {}); });
    add("mnuToolsClub", "Club Membership Database",
        [this] { LaunchAddOnProgram(QStringLiteral("Ledgerhall"), QStringLiteral("Club Membership Database"), {}); });
    add("mnuToolsSwitch", "Select Club Database Location", [this] { SelectClubDatabase(); });
    add("mnuRegister", "Register Application", [this] { RegisterApplication(); });
    add("mnuCreateTestResults", "Create Test Results", [this] { CreateTestResults(); });
    add("mnuTestDiagnostics", "Diagnostics", [this] { TriplesCheck(); });
    add("mnuHelpContents", "Quillmark Help", [this] { program_.help.showTopic(QString()); });
    add("mnuGenerateScript", "Diagnostic", [this] {
        context_.prompter().ask({QStringLiteral("Diagnostic"), QStringLiteral("Feature not yet implemented")});
    });
}

void ToolsCommands::RegisterWindowCommands(MenuBarModel& menus, ToolsWindows& windows)
{
    menus.commands.Register(
        {QStringLiteral("mnuHelpAbout"), QStringLiteral("About"), {}, [&windows] { windows.ShowAbout(); }});
    menus.commands.Register({QStringLiteral("mnuToolsCalculator"), QStringLiteral("Score Calculator"), {}, [&windows] {
                                 windows.ShowScoreCalculator();
                             }});
}

void ToolsCommands::RegisterApplication()
{
    if (program_.fileTypes)
        program_.fileTypes->Register();
}

void ToolsCommands::OfferRegistration(ToolsWindows& windows)
{
    // With no file type service there is nothing to register with, and an existing registration
    // needs no question.
    if (!program_.fileTypes || program_.fileTypes->IsRegistered())
        return;
    // The refusal is kept per competition type: a "Never" given under one type does not silence
    // the question under another.
    const CompType type = context_.Event().result.CurrentCompType();
    if ((GetTypeOptions(program_.registry, type) & kFileTypesQuestionDeclined) != 0)
        return;
    switch (windows.AskAboutRegistration()) {
    case RegistrationAnswer::kYes:
        // Registering is optional: a failure is shown and the start-up goes on, and
        // with nothing registered the question comes again at the next start.
        RunGuarded(context_.prompter(), QStringLiteral("Register Application"), [this] { RegisterApplication(); });
        break;
    case RegistrationAnswer::kNever:
        SetTypeOptions(program_.registry, type, kFileTypesQuestionDeclined, kFileTypesQuestionDeclined);
        break;
    // Nothing is stored here, so the question can come again.
    case RegistrationAnswer::kNotNow:
        break;
    }
}

QString ToolsCommands::AddOnFolder() const
{
    return program_.registry.GetRegString(Hive::LocalMachine, kProgramKey, kAddOnFolderSetting,
                                          QCoreApplication::applicationDirPath());
}

void ToolsCommands::LaunchAddOnProgram(const QString& executable, const QString& title, const QStringList& arguments)
{
    const QString path = JoinPath(AddOnFolder(), executable);
    if (FileExists(path)) {
        // A program cannot start in a folder that is not there: before the first
        // results are saved the data folder may not exist yet.
        const QString folder = host_.DataDirectory();
        // mkpath also succeeds when the folder already exists, so no test is needed before it.
        QDir().mkpath(folder);
        if (!program_.app.services().launcher->start(path, arguments, folder))
            context_.prompter().ask({title,
                                     QStringLiteral("The ") + title + QStringLiteral(" application at ") + path
                                         + QStringLiteral(" could not be started."),
                                     MsgIcon::Exclamation});
        // Leaves here whether or not the start worked, so that the "not installed" message below
        // is kept for a file that is really absent.
        return;
    }
    context_.prompter().ask({QStringLiteral("Feature Not Installed."),
                             QStringLiteral("The ") + title + QStringLiteral(" application was not found at ") + path
                                 + QStringLiteral(".\n\nPlease note that the ") + title
                                 + QStringLiteral(" application comes in a separate package which can be downloaded "
                                                  "from the Quillmark web site."),
                             MsgIcon::Exclamation});
}

QStringList ToolsCommands::TimerArguments(const cCompetition& competition)
{
    // Section 1 speaks for the whole session. The result can be null, which each branch below
    // tests before using it.
    const cMovement* movement = FullMovementOf(competition, 1, competition.CurrentSession());
    // Without full cards only the board count can be passed on: the movement's own constant set
    // size first, then the competition's default. A constant set of 3 gives just "/b3"; with
    // neither known the timer starts without arguments.
    if (competition.MovementType() != MovementKind::kFullCards) {
        if (movement && movement->ConstantSetSize() != 0)
            return {QStringLiteral("/b%1").arg(movement->ConstantSetSize())};
        if (competition.BoardsPerSetKnown())
            return {QStringLiteral("/b%1").arg(competition.DefaultBoardsPerSet())};
        return {};
    }
    if (!movement)
        return {};
    // A constant set size of 0 stays 0 through the tripling below, and "/b" is then left out.
    int boardsPerSet = movement->ConstantSetSize();
    // Held as a double so that the division by three below is not cut off before it is rounded.
    double rounds = movement->MaxRoundsPerTable();
    const int triples = movement->IsInTriples();
    // In triples, in either direction, three rounds are timed as one with three times the boards:
    // 9 rounds of 2 boards become "/r3 /b6". A count that is not a multiple of three goes to the
    // nearest whole number, so 10 rounds give 3 and 11 give 4.
    if (triples == 1 || triples == 2) {
        boardsPerSet *= 3;
        rounds = std::nearbyint(rounds / 3.0);
    }
    QStringList arguments{QStringLiteral("/r%1").arg(static_cast<int>(rounds))};
    if (boardsPerSet > 0)
        arguments << QStringLiteral("/b%1").arg(boardsPerSet);
    if (movement->m_SkipRound > 0)
        arguments << QStringLiteral("/s%1").arg(movement->m_SkipRound);
    // The list follows "/a" in the same argument, and an empty list adds no argument at all.
    if (movement->m_ArrowList.Count() > 0)
        arguments << QStringLiteral("/a") + movement->m_ArrowList.ToString();
    return arguments;
}

void ToolsCommands::SelectClubDatabase()
{
    Membership* members = program_.membership.get();
    const bool database = members && members->DatabaseMode();
    // Repeats until a folder holding the database file is chosen or the user cancels, either in
    // the chooser or at the message. OK at the message opens the chooser again at the same
    // starting folder.
    for (;;) {
        // The flag is true only when there is a membership object, which makes the pointer valid
        // in this branch.
        const QString start = database ? members->DatabaseFolder() : QCoreApplication::applicationDirPath();
        const QString folder =
            context_.folderChooser().chooseFolder(QStringLiteral("Select folder containing database"), start);
        if (folder.isEmpty())
            return;
        const QString file = Membership::DatabaseFileIn(folder);
        if (FileExists(file)) {
            // The menus are set again only after a switch that succeeded. The loop ends either
            // way, since the folder did hold the file.
            if (members && members->SwitchDatabase(folder))
                host_.SetClubDatabaseMenus();
            return;
        }
        const MsgAnswer answer = context_.prompter().ask(
            {kToolsDatabaseNotFound, QStringLiteral("Database file ") + file + QStringLiteral(" not found."),
             MsgIcon::Exclamation, MsgButtons::OKCancel});
        if (answer != MsgAnswer::OK)
            return;
    }
}

void ToolsCommands::CreateTestResults()
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    // Checked before anything is drawn or stored, so a refused command leaves the event as it was.
    if (competition.MovementType() != MovementKind::kFullCards) {
        context_.prompter().ask({QString(), QStringLiteral("Full movement needed to set test results")});
        return;
    }
    // Made at the first use and then kept in the program context, so a second run carries on the
    // sequence instead of starting it again. A source already placed there is used as it is, which
    // allows repeatable results.
    if (!program_.random) {
        const Clock& clock = program_.app.clock();
        program_.random = std::make_unique<SeededRandomSource>(static_cast<quint64>(clock.now().toMSecsSinceEpoch())
                                                               ^ static_cast<quint64>(clock.ticksMs()));
    }
    // Declared before the generator, which keeps a reference to it and must not outlive it.
    BoardLineStore store;
    TestResultsGenerator generator(event, store, *program_.random);
    // Sessions and sections count from 1, and the section count is asked for each session because
    // it can differ between them.
    for (int session = 1; session <= competition.NumberOfSessions(); ++session)
        for (int section = 1; section <= competition.NumberOfSections(static_cast<qint16>(session)); ++section)
            generator.CreateTestResults(session, section);
    host_.EnableSessionDelete(false);
    generator.NameCompetitors();
    // Sent once, after all the lines and names are in, so that listeners do not work on a
    // half-filled event. The change is announced before the scoring is asked for.
    emit program_.notifier.resultsChanged();
    emit program_.notifier.scoringWanted();
}

void ToolsCommands::TriplesCheck()
{
    QString text;
    // Looks at session 1, section 1 whatever session is current, unlike TimerArguments, which
    // follows the current one.
    const cMovement* movement = FullMovementOf(context_.Event().competition, 1, 1);
    // The codes 1 and 2 are the ones that make TimerArguments merge rounds in threes; a movement
    // with another value is reported as not in triples.
    if (!movement)
        text = QStringLiteral("No Movement");
    else if (movement->IsInTriples() == 1)
        text = QStringLiteral("Clockwise Triples");
    else if (movement->IsInTriples() == 2)
        text = QStringLiteral("Anticlockwise Triples");
    else
        text = QStringLiteral("Not in triples");
    context_.prompter().ask({QString(), text});
}

}  // namespace qm
