/*
 * Builds the menu bar as a tree of plain values and joins it, by item name alone, to the commands
 * and outputs kept in the registry. The constructor lays out the whole tree first and then looks
 * items up in it to attach the tips for greyed ones. Whether an item is offered is worked out on
 * demand from two sources, its own enabled flag and its command's predicate, so a change to either
 * shows the next time the window asks. A command has to be registered before its output, because
 * an output without a command is refused.
 */
#include "program/mainwindow/MenuModel.h"

#include "platform/Error.h"
#include "program/foundation/GreyedReasons.h"

namespace qm {

namespace {

// Sets the name and caption and leaves the defaults of MenuItem: enabled, visible, not checkable,
// no tip. The texts are read as Latin-1, so a caption with characters outside that set would come
// out wrong.
MenuItem Entry(const char* name, const char* caption)
{
    MenuItem item;
    item.name = QString::fromLatin1(name);
    item.caption = QString::fromLatin1(caption);
    return item;
}

// The item's own flag starts false, so registering a command is not enough to offer it:
// ShownEnabled needs both, and something has to set enabled to true once the item applies.
MenuItem Disabled(const char* name, const char* caption)
{
    MenuItem item = Entry(name, caption);
    item.enabled = false;
    return item;
}

// Sets both flags, since checked describes the starting state and checkable says that the item has
// such a state at all.
MenuItem Checked(const char* name, const char* caption)
{
    MenuItem item = Entry(name, caption);
    item.checkable = true;
    item.checked = true;
    return item;
}

// Even a separator gets a name, which lets Find reach it, for instance to hide it. Its caption
// stays empty and it needs no command.
MenuItem Separator(const char* name)
{
    MenuItem item;
    item.name = QString::fromLatin1(name);
    item.separator = true;
    return item;
}

// The submenu flag is set here whatever the list holds, so a menu with no items is still treated
// as a menu. ShownEnabled and CollectItems go by this flag and never by whether items is empty.
MenuItem Menu(const char* name, const char* caption, std::vector<MenuItem> items)
{
    MenuItem menu = Entry(name, caption);
    menu.submenu = true;
    menu.items = std::move(items);
    return menu;
}

// Makes ten fixed places, mnuRecentFile1 to mnuRecentFile10, with numbers for captions until real
// file names replace them. For i = 3 the caption is "&3"; for i = 10 it is "1&0", because "&10"
// would give the key 1 a second time.
std::vector<MenuItem> RecentFileItems()
{
    std::vector<MenuItem> items;
    for (int i = 1; i <= 10; ++i) {
        MenuItem item;
        item.name = QStringLiteral("mnuRecentFile%1").arg(i);
        // As the list fills them: the tenth item's key is its 0.
        item.caption = i < 10 ? QStringLiteral("&%1").arg(i) : QStringLiteral("1&0");
        items.push_back(item);
    }
    return items;
}

// Searches depth first, testing an item before its children, and stops at the first match, so a
// repeated name would hide the later item. The pointer leads into the vector that holds the item:
// adding to or removing from that vector can leave it dangling.
MenuItem* FindIn(std::vector<MenuItem>& items, const QString& name)
{
    for (MenuItem& item : items) {
        if (item.name == name)
            return &item;
        if (MenuItem* found = FindIn(item.items, name))
            return found;
    }
    return nullptr;
}

// The reasons the greyed items give, by item.
struct GreyedTip {
    // Must match the name of an item in the bar exactly; the constructor raises an error for a
    // name it cannot find.
    const char* item;
    // Copied into the item's tip, which TipShown gives out just while the item is greyed.
    const char* tip;
};

using greyed::kNeedsFullCard;
using greyed::kNeedsMovement;
using greyed::kNotWhileConnected;

// Items that start enabled, such as mnuOpen, are listed too: their tip lies ready for when they
// are greyed later. An item left out of this table and the recent files loop has an empty tip and
// is greyed without a reason.
constexpr GreyedTip kGreyedTips[] = {
    {"mnuFileNew", kNotWhileConnected},
    {"mnuOpen", kNotWhileConnected},
    {"mnuAutoRecover", kNotWhileConnected},
    {"mnuFileRecent", "No results file has been opened yet."},
    {"mnuWirelessStart", kNotWhileConnected},
    {"mnuWirelessConnect", kNotWhileConnected},
    {"mnuWirelessSetup", kNotWhileConnected},
    {"mnuExportPersonalMovement", kNeedsMovement},
    {"mnuMoveMakePersonal", kNeedsMovement},
    {"mnuMoveDisplay", kNeedsMovement},
    {"mnuMoveWho", kNeedsMovement},
    {"mnuMovePrint", kNeedsFullCard},
    {"mnuMovePrintTableCards", kNeedsFullCard},
    {"mnuGoMultiSection", kNeedsFullCard},
    {"mnuMoveMissing", "Needs a movement loaded, not one played in triples."},
    {"mnuMoveIncomplete",
     "Needs a movement loaded in one section; not in a teams event played from a full movement card."},
    {"mnuMoveCancel",
     "Needs a movement loaded in an event of one session and one section, while not connected to the wireless "
     "system."},
    {"mnuMoveMake", "Not in an event of several sections: make each section's movement from Competition, Sections."},
    {"mnuDeleteSession",
     "Only a session just added, before its results are entered, can be deleted; not in a Swiss event."},
    {"mnuCompResultsBySection", "The event has one section."},
    {"mnuWirelessDisconnect", "Not connected to the wireless system."},
    {"mnuWirelessCheck", "Not connected to the wireless system."},
    {"mnuWirelessReconnect", "No wireless session of these results to reconnect to."},
    {"mnuAddSessionBridgemate", "No session of the event waits to be added to the wireless system."},
};

}  // namespace

MenuBarModel::MenuBarModel()
{
    // Built ahead of the bar because its visible flag must be changed before it is copied into the
    // list below. Being hidden does not take it out of the tree: Find still reaches its item and
    // ItemsWithoutCommand still counts it.
    MenuItem diag = Menu("mnuDiag", "Diagnostics", {Entry("mnuGenerateScript", "Generate Test Script")});
    diag.visible = false;
    MenuItem teamMembers = Entry("mnuMoveTeamMembers", "S&elect Team Members");
    teamMembers.visible = false;

    // The tree is assigned in one step, and the order here is the order on the bar. The braces
    // copy their elements, so a later change to diag or teamMembers would not reach the bar.
    menus = {
        Menu("mnuFile", "&File",
             {Menu("mnuFileNew", "&New",
                   {Entry("mnuNewPairs", "&Pairs Competition"),
                    Entry("mnuNewMitchell", "2-winner &Mitchell (NS and EW pair numbers can be the same)"),
                    Entry("mnuNewSwiss", "&Swiss Pairs"), Entry("mnuNewIndividual", "&Individual Competition"),
                    Entry("mnuNewTeams", "&Teams Competition (including Swiss Teams)")}),
              Entry("mnuOpen", "&Open"), Entry("mnuMerge", "&Merge"),
              Menu("mnuFileRecent", "&Recent results", RecentFileItems()),
              Entry("mnuAutoRecover", "Recover &Last Auto-save"), Entry("mnuSave", "&Save"),
              Entry("mnuSaveAs", "Save &As"), Entry("mnuSetAutosave", "Set A&uto-save Path"), Separator("mnuFileSep1"),
              Entry("mnuImportP2P", "&Import P2P (USEBIO)"), Separator("mnuFileSep2"), Entry("mnuPrint", "&Print"),
              Separator("mnuFileSep3"), Entry("mnuExit", "E&xit")}),
        Menu("mnuExport", "&Export",
             {Entry("mnuExportHTML", "Result to &HTML and, optionally, to Web"),
              Entry("mnuExportBridgeWebs", "Result to &BridgeWebs"),
              Entry("mnuExportClipboard", "Summary to &Clipboard"), Entry("mnuExportEmail", "Summary to &Email"),
              Entry("mnuExportText", "&Report to Text file"), Entry("mnuExportFullText", "&Full Details to Text file"),
              Entry("mnuExportP2P", "P&2P Report"), Entry("mnuExportEcats", "ECats &Sims Files"),
              Separator("mnuExportSep1"), Entry("mnuExportPersonalCards", "&Personal Result Cards"),
              Entry("mnuTeamResult", "&Team Result Reports"),
              Disabled("mnuExportPersonalMovement", "Personal &Movement cards")}),
        Menu("mnuMovement", "&Movement",
             {Entry("mnuMoveLoad", "&Load"), Entry("mnuMoveCancel", "&Cancel"),
              Disabled("mnuMoveMissing", "&Missing Pair"), Disabled("mnuMoveIncomplete", "Missing &Rounds"),
              Entry("mnuMoveMake", "Ma&ke"), Entry("mnuMoveWizard", "&Wizard"), teamMembers, Separator("mnuMoveSep1"),
              Disabled("mnuMovePrint", "Print Tra&vellers"), Disabled("mnuMovePrintTableCards", "Print &Table Cards"),
              Disabled("mnuMoveMakePersonal", "Generate &Personal Movement Cards"),
              Disabled("mnuMoveDisplay", "&Display Details"), Disabled("mnuMoveWho", "Who can &stack boards")}),
        Menu("mnuSession", "Sess&ion/Sections",
             {Entry("mnuNewSession", "&New Session"),
              Entry("mnuNewSessionLength", "New Session Different &Match length"),
              Entry("mnuAddSessionBridgemate", "Add Session to &Bridgemate"),
              Disabled("mnuDeleteSession", "&Delete last created session"), Separator("mnuSessionSep1"),
              Entry("mnuGoMultiSection", "&Split into sections"), Entry("mnuViewSections", "&View sections"),
              Separator("mnuSessionSep2"), Entry("mnuSessionSelect1", "&1st Session")}),
        Menu("mnuBoard", "&Board",
             {Entry("mnuBoardDelete", "&Delete"), Entry("mnuBoardInput", "Input &Results"), Separator("mnuBoardSep1"),
              Checked("mnuBoardSortByPair", "Results &Sorted by NS pair (N player) no.")}),
        Menu("mnuView", "&View",
             {Checked("mnuViewBoards", "&Boards Scored"), Checked("mnuViewGrid", "Results &Grid"),
              Checked("mnuViewPositions", "&Positions"), Entry("mnuViewProgress", "P&rogress Window"),
              Entry("mnuViewBySection", "Results by &Section"),
              Entry("mnuViewCombined", "&Combined results all sections")}),
        Menu(
            "mnuTools", "&Tools",
            {Entry("mnuCheckMembers", "Check names against current &Membership list"),
             Entry("mnuCheckEBU", "Check all &EBU Numbers"), Entry("mnuToolsSwitch", "Select Club &Database Location "),
             Entry("mnuToolsClub", "&Club Administrator's Application"), Entry("mnuToolsTimer", "Competition &Timer"),
             Entry("mnuToolsSeatmock", "&Seatmock"), Separator("mnuToolsClubSep"), Entry("mnuToolsOptions", "&Options"),
             Entry("mnuToolsEvenwright", "E&venwright settings"), Entry("mnuReviewHandicaps", "Review  &handicaps"),
             Entry("mnuToolsAdjustments", "Director's &Adjustments"), Entry("mnuToolsCalculator", "Score Ca&lculator"),
             Separator("mnuToolsSep2"), Entry("mnuRegister", "&Register Application"),
             Menu("mnuTest", "Test",
                  {Entry("mnuCreateTestResults", "Create Test Results"), Entry("mnuTestDiagnostics", "Diagnostics")})}),
        Menu("mnuComp", "&Competition",
             {Entry("mnuCompName", "Competition &Name"), Entry("mnuCompOptions", "&Options"),
              Entry("mnuCompP2P", "&P2P Settings"), Entry("mnuCompSections", "&Sections"),
              Entry("mnuCompResults", "&Results"), Entry("mnuCompResultsBySection", "Results &by Section"),
              Entry("mnuCompTeamNames", "&Team names"), Entry("mnuCompTimer", "Ti&mer"),
              Entry("mnuCompStrata", "Str&ata")}),
        Menu("mnuScoring", "Sc&oring",
             {Entry("mnuScoringAdjustments", "&Director's Adjustments"), Entry("mnuScoringOptions", "&Options"),
              Menu("mnuWireless", "&Wireless scoring",
                   {Entry("mnuWirelessStart", "&Start Wireless System"),
                    Disabled("mnuWirelessDisconnect", "&Disconnect from Wireless System"),
                    Disabled("mnuWirelessReconnect", "&Reconnect to Wireless System"),
                    Entry("mnuWirelessConnect", "&Connect to Wireless System"),
                    Entry("mnuWirelessSeatmock", "Run Seat&mock"), Entry("mnuWirelessUnlock", "&Unlock Table"),
                    Disabled("mnuWirelessCheck", "Check DB and  Comms &Folder"), Separator("mnuWirelessSep1"),
                    Entry("mnuWirelessSetup", "S&et Up"), Entry("mnuWirelessTidy", "&Tidy unwanted files")})}),
        Menu("mnuHelp", "&Help", {Entry("mnuHelpContents", "&Quillmark Help"), Entry("mnuHelpAbout", "&About")}),
        diag,
    };
    // Has to follow the assignment of menus, since Item searches that tree. A misspelt name in the
    // table therefore stops construction at once instead of silently losing a tip.
    for (const GreyedTip& greyed : kGreyedTips)
        Item(QString::fromLatin1(greyed.item)).tip = QString::fromLatin1(greyed.tip);
    // The ten files share one reason and are reached through their menu, so they need no rows in
    // the table. The menu itself keeps the different tip it got there, for when no file has been
    // opened.
    for (MenuItem& recent : Item(QStringLiteral("mnuFileRecent")).items)
        recent.tip = QString::fromLatin1(kNotWhileConnected);
}

// Gives the live item, so callers change its state through the pointer. It should be used at once
// and not kept across a change to the lists of items.
MenuItem* MenuBarModel::Find(const QString& name)
{
    return FindIn(menus, name);
}

// The cast lets both versions share one search. FindIn writes nothing, and the result is handed
// out as const again, so the model stays unchanged.
const MenuItem* MenuBarModel::Find(const QString& name) const
{
    return FindIn(const_cast<std::vector<MenuItem>&>(menus), name);
}

// For names the caller knows to be in the bar: a missing one is a programming error and is raised,
// where Find would leave the caller to test for null.
MenuItem& MenuBarModel::Item(const QString& name)
{
    if (MenuItem* item = Find(name))
        return *item;
    throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("MenuBarModel"));
}

const MenuItem& MenuBarModel::Item(const QString& name) const
{
    if (const MenuItem* item = Find(name))
        return *item;
    throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("MenuBarModel"));
}

namespace {

// The names of the items (separators and menus aside) that keep takes, in the order of
// the bar.
void CollectItems(const std::vector<MenuItem>& items, const std::function<bool(const MenuItem&)>& keep,
                  QStringList& names)
{
    // A menu is entered before anything else is tested, so its own name never reaches keep, and
    // its items land in the list at the place where the menu stands. Hidden and greyed items are
    // offered to keep like the others.
    for (const MenuItem& item : items) {
        if (item.submenu)
            CollectItems(item.items, keep, names);
        else if (!item.separator && keep(item))
            names << item.name;
    }
}

}  // namespace

// Asks whether a command is registered, not whether it is available now: an item whose predicate
// is false at the moment is not listed.
QStringList MenuBarModel::ItemsWithoutCommand() const
{
    QStringList names;
    CollectItems(
        menus, [this](const MenuItem& item) { return !commands.Find(item.name); }, names);
    return names;
}

// The item's own flag can veto but not grant. An ordinary item such as mnuExit is enabled in the
// tree yet shows greyed until a command is registered; mnuMoveDisplay stays greyed even with a
// command until its flag is set. Menus and separators have no command, so the registry is not
// asked about them.
bool MenuBarModel::ShownEnabled(const MenuItem& item) const
{
    return item.enabled && (item.submenu || item.separator || commands.Available(item.name));
}

// Goes by the combined state, so the tip also appears when the item's own flag is true but its
// command is absent or its predicate says no.
QString MenuBarModel::TipShown(const MenuItem& item) const
{
    return ShownEnabled(item) ? QString() : item.tip;
}

// The key is copied out first because it is a member of the command that is then moved into the
// map. Replacing a command leaves an output already registered for the item in place.
void CommandRegistry::Register(MenuCommand command)
{
    const QString item = command.item;
    commands_.insert_or_assign(item, std::move(command));
}

// The pointer leads into the map. If the same item is registered again, the command is assigned in
// place, so a kept pointer then shows the new command.
const MenuCommand* CommandRegistry::Find(const QString& item) const
{
    const auto found = commands_.find(item);
    return found == commands_.end() ? nullptr : &found->second;
}

// The check enforces the order of calls: Register first, then RegisterOutput for the same item. A
// second output for the item replaces the first.
void CommandRegistry::RegisterOutput(const QString& item, CommandOutput output)
{
    if (!Find(item))
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("CommandRegistry"));
    outputs_.insert_or_assign(item, std::move(output));
}

// The condition covers both tests: no output stored, or no command for the item. Either one gives
// null.
const CommandOutput* CommandRegistry::Output(const QString& item) const
{
    const auto found = outputs_.find(item);
    return found == outputs_.end() || !Find(item) ? nullptr : &found->second;
}

// Does not consult Available, so a caller that cares whether the command is offered at the moment
// must ask first. Whatever the output raises passes through to the caller.
void CommandRegistry::WriteOutput(const QString& item, OutputTarget& target, const OutputChoices& choices) const
{
    const CommandOutput* output = Output(item);
    if (!output)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("CommandRegistry"));
    (*output)(target, choices);
}

// Sorted because the map keeps its keys in no dependable order; without this the list could differ
// from run to run.
QStringList CommandRegistry::ItemsWithOutput() const
{
    QStringList items;
    for (const auto& [item, output] : outputs_)
        if (Find(item))
            items << item;
    items.sort();
    return items;
}

// An empty predicate means the command is always offered, and testing for it first matters, as
// calling an empty std::function throws. The predicate runs afresh at each call, so it should be
// quick and change nothing.
bool CommandRegistry::Available(const QString& item) const
{
    const MenuCommand* command = Find(item);
    return command && (!command->available || command->available());
}

}  // namespace qm
