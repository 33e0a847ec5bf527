/*
 * Shows a session's sections and works in one of three modes: a click picks one section, ticks
 * pick several, or right-click menus change them. The Init methods set the mode and go through
 * SetUp, which resets the result fields, fills the list and starts a short timer for a forced seat
 * review. Menu commands act on the current row, change the competition directly or through another
 * dialog, and refill the list when its cells may have changed. Callers read Cancelled and
 * ChosenSections afterwards. OK stays greyed while a competitor is found in several sections.
 */
#include "program/competition/windows/SectionsWindow.h"

#include "platform/StoredValues.h"
#include "platform/ui/WindowPlacement.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/KeyedList.h"
#include "program/competition/windows/SectionDialogs.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/GreyedReasons.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/movements/Movement.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/DialogRunner.h"
#include "program/foundation/windows/DialogParts.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace qm {

namespace {
// Serves both as the weight given to each such entry and as the level at which the window warns,
// so the two cannot drift apart.
constexpr int kSeriousnessOfSeveralSections = 40;

QAction* MenuEntry(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The item offered, or greyed with its reason as its tip when there is one.
void Offer(QAction* action, const char* whyNot)
{
    // A null reason means the item is offered. The tip is cleared in that case, or the reason from
    // an earlier opening of the menu would remain.
    action->setEnabled(whyNot == nullptr);
    action->setToolTip(whyNot ? QString::fromLatin1(whyNot) : QString());
}
}  // namespace

// The competition is dereferenced at once and must not be null. Hooks and anomalies are tested for
// null where Connected and the anomaly methods use them.
frmSections::frmSections(SectionsWindowServices services, QWidget* parent)
    : QDialog(parent), services_(services), competition_(*services.competition)
{
    setObjectName(QStringLiteral("frmSections"));
    setWindowTitle(QStringLiteral("Competition Sections and Movements"));
    resize(560, 320);
    Prompt = new QLabel(this);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    SectionList = new QTreeWidget(this);
    SectionList->setObjectName(QStringLiteral("SectionList"));
    SectionList->setRootIsDecorated(false);
    SectionList->setHeaderLabels({QStringLiteral("Section"), QStringLiteral("Movement"), QStringLiteral("Competitors"),
                                  QStringLiteral("Boards")});
    // Mouse events arrive at the viewport and key events at the list itself, so the filter goes on
    // both.
    SectionList->viewport()->installEventFilter(this);
    SectionList->installEventFilter(this);
    OpenMenuOnShiftF10(*SectionList);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    WhatsWrong = new QLabel(buttons);
    WhatsWrong->setObjectName(QStringLiteral("WhatsWrong"));
    WhatsWrong->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A label has no clicked signal, so its clicks are caught in eventFilter.
    WhatsWrong->installEventFilter(this);
    OK = new QPushButton(QStringLiteral("OK"), buttons);
    Cancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(WhatsWrong, 1);
    row->addWidget(OK);
    row->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(SectionList, 1);
    layout->addWidget(buttons);
    // The layout alone keeps the list growing with the window and the buttons at its
    // right edge.
    layout->activate();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // It fires once, about 100 ms after SetUp starts it, and TimerTick then decides whether there
    // is a review to do.
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);

    floater = new QMenu(this);
    floater->setObjectName(QStringLiteral("floater"));
    // Menus hide their items' tips by default, and the reasons Offer gives for greyed items would
    // not be seen.
    floater->setToolTipsVisible(true);
    mnuAdd = MenuEntry(floater, QStringLiteral("mnuAdd"), QStringLiteral("&Add another section"));
    QMenu* move = floater->addMenu(QStringLiteral("&Movement"));
    move->setToolTipsVisible(true);
    // The submenu's own entry is the action that stands for it in the parent menu.
    mnuMove = move->menuAction();
    mnuMove->setObjectName(QStringLiteral("mnuMove"));
    mnuMoveLoad = MenuEntry(move, QStringLiteral("mnuMoveLoad"), QStringLiteral("&Load Movement"));
    mnuMoveWiz = MenuEntry(move, QStringLiteral("mnuMoveWiz"), QStringLiteral("Run &Wizard"));
    mnuMissing = MenuEntry(move, QStringLiteral("mnuMissing"), QStringLiteral("&Missing Players"));
    mnuMissingRounds = MenuEntry(move, QStringLiteral("mnuMissingRounds"), QStringLiteral("Missing &Rounds"));
    mnuMoveDisplay = MenuEntry(move, QStringLiteral("mnuMoveDisplay"), QStringLiteral("&Display Details"));
    QMenu* print = floater->addMenu(QStringLiteral("&Print"));
    print->setToolTipsVisible(true);
    mnuPrint = print->menuAction();
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrintTravellers = MenuEntry(print, QStringLiteral("mnuPrintTravellers"), QStringLiteral("Tra&vellers"));
    mnuPrintTableCards = MenuEntry(print, QStringLiteral("mnuPrintTableCards"), QStringLiteral("&Table cards"));
    mnuChangeComps =
        MenuEntry(floater, QStringLiteral("mnuChangeComps"), QStringLiteral("Assign &Competitors to Seats"));
    mnuSelectBoards = MenuEntry(floater, QStringLiteral("mnuSelectBoards"), QStringLiteral("Select &Boards to play"));
    mnuDelete = MenuEntry(floater, QStringLiteral("mnuDelete"), QStringLiteral("&Delete section"));
    NoHitFloater = new QMenu(this);
    NoHitFloater->setObjectName(QStringLiteral("NoHitFloater"));
    NoHitFloater->setToolTipsVisible(true);
    mnuNHAdd = MenuEntry(NoHitFloater, QStringLiteral("mnuNHAdd"), QStringLiteral("&Add another section"));
    mnuMissing2 = MenuEntry(NoHitFloater, QStringLiteral("mnuMissing2"), QStringLiteral("&Missing players"));
    // Both menus open through this function. exec returns when the menu closes, and the chosen
    // command has been triggered by then.
    ShowPopup = [](QMenu& menu, const QPoint& at) { menu.exec(at); };

    auto command = [this](QAction* action, const QString& title, void (frmSections::*f)()) {
        // Commands run under the guard, so a failure is shown under the given title and does not
        // escape into Qt's event handling.
        connect(action, &QAction::triggered, this, [this, title, f] { Guarded(title, [this, f] { (this->*f)(); }); });
    };
    // Add, delete and load show their failures under their own titles.
    command(mnuAdd, QStringLiteral("Add section failed"), &frmSections::AddSection);
    command(mnuNHAdd, QStringLiteral("Add section failed"), &frmSections::AddSection);
    command(mnuDelete, QStringLiteral("Delete failed"), &frmSections::DeleteSections);
    command(mnuMoveLoad, QStringLiteral("Failed to load movement"), &frmSections::LoadMovement);
    command(mnuMoveWiz, QStringLiteral("Movement Wizard"), &frmSections::RunWizard);
    command(mnuMissing, QStringLiteral("Missing Players"), &frmSections::MissingPlayers);
    command(mnuMissing2, QStringLiteral("Missing Players"), &frmSections::MissingPlayers);
    command(mnuMissingRounds, QStringLiteral("Missing Rounds"), &frmSections::MissingRounds);
    command(mnuMoveDisplay, QStringLiteral("Display Details"), &frmSections::DisplayDetails);
    command(mnuChangeComps, QStringLiteral("Assign Competitors to Seats"), &frmSections::ChangeCompetitors);
    command(mnuSelectBoards, QStringLiteral("Select Boards to play"), &frmSections::SelectBoards);
    connect(mnuPrintTravellers, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("Print Travellers"), [this] {
            // SelectedSection gives 0 when no row is current, and then nothing is printed.
            if (const int s = SelectedSection())
                services_.hooks->PrintTravellersForSection(s);
        });
    });
    connect(mnuPrintTableCards, &QAction::triggered, this, [this] {
        Guarded(QStringLiteral("Print Table cards"), [this] {
            if (const int s = SelectedSection())
                services_.hooks->PrintTableCardsForSection(s);
        });
    });
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
    connect(Timer1, &QTimer::timeout, this,
            [this] { Guarded(QStringLiteral("Assign Competitors to Seats"), [this] { TimerTick(); }); });
}

frmSections::~frmSections() = default;

void frmSections::Guarded(const QString& title, const std::function<void()>& command)
{
    RunGuarded(*services_.prompter, title, command);
}

void frmSections::Run(QDialog& dialog)
{
    // Commands read the dialog's results straight after this call, so the runner must not return
    // before the dialog is finished.
    services_.runner->run(dialog);
}

// ---- Set-up -------------------------------------------------------------------------------

void frmSections::InitToChoseOne(const QString& caption)
{
    // The mode is set before SetUp, which chooses the prompt, the buttons and the tick boxes by
    // it. Session 0 asks SetUp for the competition's current session.
    mode_ = 0;
    SetUp(caption, false, 0, true);
}

void frmSections::InitForMultipleChoice(const QString& caption)
{
    // Ticks are only collected when OK is pressed, so OK is shown in this mode and not in the
    // single choice.
    mode_ = 1;
    SetUp(caption, false, 0, true);
}

// Prepares the mode with the right-click menus. A session below 1 means the current one.
void frmSections::InitForReview(bool swissPairs, int session, bool showCancel)
{
    mode_ = 2;
    SetUp(QString(), swissPairs, session, showCancel);
}

bool frmSections::Connected() const
{
    // Without hooks the window counts as not connected, so no change is barred on that ground.
    return services_.hooks && services_.hooks->ConnectedToBridgematePro();
}

bool frmSections::AllowChange() const
{
    // A connection bars changes to earlier sessions only. With three sessions, session 3 can be
    // changed while connected, and sessions 1 and 2 cannot.
    return sessionNo_ == competition_.NumberOfSessions() || !Connected();
}

void frmSections::SetUp(const QString& caption, bool swissPairs, int session, bool showCancel)
{
    // Set at the start, so the window counts as cancelled until a section is picked or OK goes
    // through.
    Cancelled = true;
    // The timer can only fire once control is back in the event loop, so the rest of the set-up
    // finishes first and the caller may still set ForceReview after the Init call.
    Timer1->start();
    swissPairs_ = swissPairs;
    // Fixed before the lines below, as the title, the prompt and the list all depend on the
    // session shown.
    sessionNo_ = session >= 1 ? session : competition_.CurrentSession();
    // The first reason that applies is shown. ListClicked does not judge this item again, so the
    // answer given here holds until the next set-up.
    Offer(mnuChangeComps, !SeatAssignmentPossible() ? greyed::kSeatsOnlyInLaterSwissSession
                          : !HasDialogs()           ? greyed::kNotFromThisList
                                                    : nullptr);
    ChosenSections = cIntegerList();
    setWindowTitle(competition_.NumberOfSessions() == 1
                       ? QStringLiteral("Competition Sections and Movements")
                       : SessionTitle(sessionNo_, false) + QStringLiteral(": Sections and Movements"));
    SectionList->clear();
    switch (mode_) {
    case 1:
        Prompt->setText(QStringLiteral("Choose section(s) to use ") + caption);
        OK->setVisible(true);
        Cancel->setVisible(true);
        break;
    case 0:
        Prompt->setText(QStringLiteral("Click on section ") + caption);
        // One click on a row ends this mode, so there is nothing for OK to confirm.
        OK->setVisible(false);
        Cancel->setVisible(true);
        break;
    default:
        // The same condition as a refused AllowChange, put in words: a connection is up and this
        // is not the last session.
        if (Connected() && sessionNo_ != competition_.NumberOfSessions())
            Prompt->setText(
                QStringLiteral("Right click to review or print movements.  You cannot change this "
                               "session's movements whilst connected to a wireless scoring system"));
        else
            Prompt->setText(QStringLiteral(
                "Right click the section list to add or delete sections, change movements, boards etc."));
        OK->setVisible(true);
        Cancel->setVisible(showCancel);
        break;
    }
    // The list comes before the check so that the window shows its sections whatever the check
    // finds. The check then sets OK and the warning for this session.
    FillSectionList();
    CheckCompetitorsInSeveralSections();
}

void frmSections::FillSectionList()
{
    // Clearing drops the current row and any ticks, so commands read SelectedSection before they
    // refill the list.
    SectionList->clear();
    const int sections = competition_.NumberOfSections(static_cast<qint16>(sessionNo_));
    for (int s = 1; s <= sections; ++s) {
        auto* item = new QTreeWidgetItem(SectionList);
        item->setText(0, SectionLetter(s));
        // The section's number is stored with the row, and it is what the commands read back; the
        // letter is only for show.
        item->setData(0, Qt::UserRole, s);
        // A section without a movement shows empty cells.
        if (const MovementPtr m = competition_.GetMovement(s, sessionNo_)) {
            item->setText(1, m->MovementName());
            item->setText(2, m->PlayerList());
            item->setText(3, m->BoardsUsed());
        }
        // A tick box appears only on items given a check state, so the other modes show none.
        if (mode_ == 1)
            item->setCheckState(0, Qt::Unchecked);
    }
    WidenToCells(*SectionList);
}

void frmSections::CheckCompetitorsInSeveralSections()
{
    const int n = competition_.NumberOfSections(static_cast<qint16>(sessionNo_));
    bool warn = false;
    // The test makes sense only when numbers are unique across sections. Otherwise number 5 in
    // section A and number 5 in section B are two different competitors. A single section cannot
    // clash with itself.
    if (competition_.UniqueNumbersAcrossSections() && n >= 2 && services_.anomalies) {
        // Indexed by section from 1, with element 0 unused. A section without a movement leaves
        // its collection empty.
        std::vector<CompetitorIDCollection> seated(static_cast<size_t>(n) + 1);
        for (int i = 1; i <= n; ++i)
            if (const MovementPtr m = competition_.GetMovement(i, sessionNo_))
                m->AddCompetitorsToCollection(seated[static_cast<size_t>(i)]);
        Anomalies& anomalies = *services_.anomalies;
        // The list is rebuilt on each check, so clashes that have since been put right do not
        // linger in it.
        anomalies.Clear();
        QSet<QString> met;
        // The last section needs no pass of its own: a competitor it shares with an earlier
        // section was found from that one.
        for (int i = 1; i < n; ++i) {
            const CompetitorIDCollection& here = seated[static_cast<size_t>(i)];
            for (int k = 0; k < here.size(); ++k) {
                const QString& key = here.keyAt(k);
                // Each competitor is reported once, with its whole list of sections. One seated in
                // sections 1, 2 and 3 is listed from section 1; without this test section 2 would
                // report it again for 2 and 3.
                if (met.contains(key))
                    continue;
                met.insert(key);
                cIntegerList sections;
                sections.Add(static_cast<qint16>(i));
                for (int j = i + 1; j <= n; ++j)
                    if (seated[static_cast<size_t>(j)].contains(key))
                        sections.Add(static_cast<qint16>(j));
                // The list starts with the competitor's own section, so a count of 1 means no
                // clash.
                if (sections.Count() > 1)
                    anomalies.AddItem(here.items()[static_cast<size_t>(k)].ToString(competition_)
                                          + QStringLiteral(" is in sections ") + sections.ToPrettyString(),
                                      kSeriousnessOfSeveralSections);
            }
        }
        // An anomalies window created earlier shows its own copy of the list until it is told to
        // rebuild it.
        if (anomaliesWindow_)
            anomaliesWindow_->MakeDisplayList();
        warn = anomalies.Seriousness() >= kSeriousnessOfSeveralSections;
    }
    WhatsWrong->setText(warn ? QStringLiteral("Competitors in more than one section.  Click here for a list.")
                             : QString());
    // OK is set on every check in both directions, so it comes back once the seats no longer
    // clash.
    OK->setEnabled(!warn);
    OK->setToolTip(warn ? QString::fromLatin1(greyed::kCompetitorsInSeveralSections) : QString());
}

// ---- The list and its menus -----------------------------------------------------------------

bool frmSections::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key. If Enter went on, the dialog could act on it as well.
    if (watched == SectionList && ListKey(event))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == SectionList->viewport()) {
            const QPoint at = mouse->position().toPoint();
            // The click is handled here before the list sees it, and the release is still passed
            // on below.
            Guarded(windowTitle(), [&] { ListClicked(mouse->button(), at); });
        } else if (watched == WhatsWrong && !WhatsWrong->text().isEmpty()) {
            Guarded(windowTitle(), [&] { WhatsWrongClicked(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The list from the keyboard as from the mouse: Enter chooses the current row where
// a click would, and the menu key opens the menu a right click opens.
bool frmSections::ListKey(QEvent* event)
{
    QTreeWidgetItem* current = SectionList->currentItem();
    // Without a current row the point lies outside the list, so ListClicked finds no item there
    // and opens the short menu.
    const QPoint at = current ? SectionList->visualItemRect(current).center() : QPoint(-1, -1);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter picks a section only in the single-choice mode with a row current. In the other
        // modes it goes on to the list and the dialog as usual.
        if (mode_ != 0 || !current || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        Guarded(windowTitle(), [&] { ListClicked(Qt::LeftButton, at); });
        return true;
    }
    // Only the keyboard's request is taken. A right click also produces a context menu event, but
    // its button release already opens the menu, which would otherwise appear twice.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        Guarded(windowTitle(), [&] { ListClicked(Qt::RightButton, at); });
        return true;
    }
    return false;
}

int frmSections::SelectedSection() const
{
    const QTreeWidgetItem* item = SectionList->currentItem();
    // Section numbers start at 1, so 0 safely stands for no current row, and the commands return
    // on it.
    return item ? StoredInt(item->data(0, Qt::UserRole)) : 0;
}

void frmSections::ListClicked(Qt::MouseButton button, const QPoint& pos)
{
    QTreeWidgetItem* item = SectionList->itemAt(pos);
    // In the single-choice mode any mouse button on a row picks it. The section and Cancelled are
    // set before accept closes the window.
    if (item && mode_ == 0) {
        ChosenSections.Add(static_cast<qint16>(StoredInt(item->data(0, Qt::UserRole))));
        Cancelled = false;
        accept();
        return;
    }
    // From here on only a right click in review mode matters; ticks in the multiple-choice mode
    // are left to the list itself.
    if (button != Qt::RightButton || mode_ != 2)
        return;
    const int sections = competition_.NumberOfSections(static_cast<qint16>(sessionNo_));
    // Each item greyed says why on its tip.
    const char* change = !AllowChange() ? greyed::kEarlierSessionWhileConnected : nullptr;
    const char* dialogs = HasDialogs() ? nullptr : greyed::kNotFromThisList;
    // The bar on changes takes precedence over missing dialogs, so a greyed item gives the reason
    // that matters more.
    const char* changeByDialog = change ? change : dialogs;
    // A team's section is found from the numbers its section's movement seats, and a
    // copied teams movement seats the first section's teams: a teams event is never
    // split, here as from the main window.
    const char* full = competition_.IsTeams()    ? greyed::kNoSectionsInTeams
                       : sections < kMaxSections ? nullptr
                                                 : greyed::kSectionsFull;
    // The position is in the viewport's coordinates, and a popup needs screen coordinates.
    const QPoint at = SectionList->viewport()->mapToGlobal(pos);
    if (!item) {
        Offer(mnuNHAdd, full);
        Offer(mnuMissing2, changeByDialog);
        ShowPopup(*NoHitFloater, at);
        return;
    }
    // The commands work on the current row, so the row clicked is made current before the menu
    // opens.
    SectionList->setCurrentItem(item);
    const int s = StoredInt(item->data(0, Qt::UserRole));
    const QString letter = SectionLetter(s);
    const bool oneSession = competition_.NumberOfSessions() == 1;
    Offer(mnuAdd, !oneSession ? greyed::kAddOnlyInOneSession : full);
    mnuMoveLoad->setText(QStringLiteral("&Load new movement in section ") + letter);
    mnuMoveWiz->setText(QStringLiteral("Run movement &Wizard for section ") + letter);
    mnuMissingRounds->setText(QStringLiteral("Missing &Rounds in section ") + letter);
    mnuPrintTravellers->setText(QStringLiteral("&Print section ") + letter + QStringLiteral(" Travellers"));
    mnuPrintTableCards->setText(QStringLiteral("Print section ") + letter + QStringLiteral(" &Table cards"));
    // Loading a file needs none of the other dialogs, so only the bar on changes can grey it.
    // Displaying details changes nothing, so it depends on the dialogs alone.
    Offer(mnuMoveLoad, change);
    Offer(mnuMoveWiz, changeByDialog);
    Offer(mnuMissingRounds, changeByDialog);
    Offer(mnuMissing, changeByDialog);
    Offer(mnuMoveDisplay, dialogs);
    // Boards can only be chosen for a movement that exists, and the missing dialogs are named
    // first when both reasons apply.
    Offer(mnuSelectBoards, dialogs                                   ? dialogs
                           : competition_.GetMovement(s, sessionNo_) ? nullptr
                                                                     : greyed::kSectionWithoutMovement);
    // Deleting takes the clicked section and those after it, and the caption says so: with
    // sections A to D, clicking B reads "Delete Sections B to D" and clicking D reads "Delete
    // Section D".
    mnuDelete->setText(s == sections ? QStringLiteral("&Delete Section ") + letter
                                     : QStringLiteral("&Delete Sections ") + letter + QStringLiteral(" to ")
                                           + SectionLetter(sections));
    Offer(mnuDelete, !oneSession ? greyed::kDeleteOnlyInOneSession : s <= 1 ? greyed::kFirstSectionKept : nullptr);
    ShowPopup(*floater, at);
}

// ---- Commands -------------------------------------------------------------------------------

void frmSections::AddSection()
{
    competition_.AddNewSection(-1);
    // The count is read after the section is added, so it is the number of the new last section.
    ChosenSections.Add(competition_.NumberOfSections(static_cast<qint16>(sessionNo_)));
    FillSectionList();
}

void frmSections::DeleteSections()
{
    const int s = SelectedSection();
    if (s < 1)
        return;
    // The second argument is the last section kept: with section B clicked, s is 2 and only
    // section 1 stays. The first is session 1, as the menu offers this command only in an event of
    // one session.
    competition_.DeleteSectionsAfter(1, s - 1);
    FillSectionList();
}

void frmSections::LoadMovement()
{
    const int s = SelectedSection();
    if (s < 1)
        return;
    const QString fileName = services_.hooks->GetMovementFileName(false, s);
    // The director cancelled the file choice, and the section keeps the movement it has.
    if (fileName.isEmpty())
        return;
    auto movement = std::make_shared<cMovement>(services_.movementContext);
    // A false return does not stop the load: the movement takes the default total and is still put
    // in the section. Only an exception keeps it out, and the guard shows that.
    if (!movement->ReadMovementFile(fileName, *services_.prompter))
        movement->TakeDefaultTotal(s, sessionNo_);
    // The movement is placed before seats are assigned, because AssignCompetitorsToSeats fetches
    // it from the competition again.
    competition_.SetMovement(s, sessionNo_, movement);
    ChosenSections.Add(static_cast<qint16>(s));
    FillSectionList();
    if (ForceReview && SeatAssignmentPossible())
        AssignCompetitorsToSeats(s);
}

void frmSections::RunWizard()
{
    const int s = SelectedSection();
    if (s < 1)
        return;
    Run(services_.dialogs->PrepareMovementWizard(s, 0));
    const MovementPtr made = services_.dialogs->NewMovement();
    if (!made)
        return;
    // Compared before the movement is placed, so a refused one leaves the section as it was. The
    // competition numbers its East-West pairs in one way for all its sections, and a movement of
    // the other kind would not match it.
    if (made->ForcedMitchell() != competition_.ForcedMitchell()) {
        services_.prompter->ask(QStringLiteral("Incompatible Movement"),
                                QStringLiteral("Your new movement cannot be used with the current competition because "
                                               "it uses a different method for numbering the EW pairs."),
                                MsgIcon::None, MsgButtons::OK);
        return;
    }
    competition_.SetMovement(s, sessionNo_, made);
    ChosenSections.Add(static_cast<qint16>(s));
    FillSectionList();
}

void frmSections::MissingPlayers()
{
    Run(services_.dialogs->PrepareMissingPlayers());
    if (services_.dialogs->Cancelled())
        return;
    // The dialog works on the whole session, so the list is started afresh and given every section
    // once, in place of entries from earlier commands.
    ChosenSections = cIntegerList();
    const int sections = competition_.NumberOfSections(static_cast<qint16>(sessionNo_));
    for (int s = 1; s <= sections; ++s)
        ChosenSections.Add(static_cast<qint16>(s));
}

void frmSections::MissingRounds()
{
    const int s = SelectedSection();
    if (s < 1)
        return;
    Run(services_.dialogs->PrepareMissingRounds(s));
    // A cancelled dialog leaves the section out of the chosen ones.
    if (!services_.dialogs->Cancelled())
        ChosenSections.Add(static_cast<qint16>(s));
}

void frmSections::DisplayDetails()
{
    if (const int s = SelectedSection())
        Run(services_.dialogs->PrepareMovementDisplay(s));
}

void frmSections::SelectBoards()
{
    const int s = SelectedSection();
    if (s < 1)
        return;
    // The shared pointer keeps the movement alive while the dialog works on it by reference.
    const MovementPtr m = competition_.GetMovement(s, sessionNo_);
    if (!m)
        return;
    Run(services_.dialogs->PrepareBoardChoice(*m, s, sessionNo_));
    if (services_.dialogs->Cancelled())
        return;
    // The dialog only reports the choice; the movement changes here, after the cancel test. The
    // refill then brings the Boards column up to date.
    m->SetFirstBoxNo(services_.dialogs->boxNo());
    m->SetFirstBoardNo(services_.dialogs->FirstBoard());
    FillSectionList();
}

void frmSections::ChangeCompetitors()
{
    const int s = SelectedSection();
    if (s < 1)
        return;
    AssignCompetitorsToSeats(s);
    // New seats can cause a clash between sections or cure one, so OK and the warning are judged
    // again.
    CheckCompetitorsInSeveralSections();
}

bool frmSections::AssignCompetitorsToSeats(int section)
{
    const MovementPtr m = competition_.GetMovement(section, sessionNo_);
    // A section without a movement has no seats to fill and counts as done. Only a cancelled
    // dialog returns false.
    if (!m)
        return true;
    Run(services_.dialogs->PrepareSeatAssignments(section, sessionNo_));
    if (services_.dialogs->Cancelled()) {
        // Cancelling the seats closes this window too, and Cancelled keeps the value it had.
        CancelClicked();
        return false;
    }
    // Without a map the movement's competitors stay as they are, and the list is refilled all the
    // same.
    if (const std::shared_ptr<cCompetitorMap> map = services_.dialogs->CompMap())
        m->ApplyCompetitorMapping(*map);
    FillSectionList();
    return true;
}

void frmSections::TimerTick()
{
    // Without a forced review the tick does nothing, as SetUp has already made the check.
    if (!ForceReview)
        return;
    Timer1->stop();
    if (SeatAssignmentPossible()) {
        // Each section runs under its own guard, so a failure in one is shown and the next is
        // still offered.
        const int sections = competition_.NumberOfSections(static_cast<qint16>(sessionNo_));
        // A cancelled assignment closes the window but does not end the pass.
        for (int s = 1; s <= sections; ++s)
            Guarded(QStringLiteral("Assign Competitors to Seats"), [&] { AssignCompetitorsToSeats(s); });
    }
    // The seats may have changed since SetUp made its check, so it is made again after the pass.
    CheckCompetitorsInSeveralSections();
}

void frmSections::WhatsWrongClicked()
{
    if (!services_.anomalies)
        return;
    // Closing goes through CancelClicked, which hides an anomalies window already open. It must
    // come before ShowWindow below, or the list would vanish as soon as it appeared.
    reject();
    // Created at the first need and kept for later clicks. It belongs to this window's parent, so
    // it does not depend on this window being visible.
    if (!anomaliesWindow_)
        anomaliesWindow_ = std::make_unique<AnomaliesWindow>(*services_.anomalies, parentWidget());
    anomaliesWindow_->MakeDisplayList();
    anomaliesWindow_->cancelButton()->hide();
    ShowWindow(*anomaliesWindow_);
    show();
}

void frmSections::HideAnomalies()
{
    // The window is only hidden, not destroyed, so a later click can show it again.
    if (anomaliesWindow_)
        anomaliesWindow_->hide();
}

void frmSections::OKClicked()
{
    HideAnomalies();
    Guarded(QStringLiteral("Incompatible Movement Selected"), [this] {
        // Ticks are read in list order, so the sections are added in rising order. In review mode
        // ChosenSections already holds what the commands added.
        if (mode_ == 1)
            for (int i = 0; i < SectionList->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = SectionList->topLevelItem(i);
                if (item->checkState(0) == Qt::Checked)
                    ChosenSections.Add(static_cast<qint16>(StoredInt(item->data(0, Qt::UserRole))));
            }
        // Set just before accept, inside the guard: a failure while collecting the ticks leaves
        // the window open and still counted as cancelled.
        Cancelled = false;
        accept();
    });
}

void frmSections::CancelClicked()
{
    HideAnomalies();
    // The base class is called by name because this class's own reject leads back here, and
    // calling that would never end.
    QDialog::reject();
}

void frmSections::reject()
{
    // Escape and the title bar's close button leave Cancelled as it is.
    CancelClicked();
}

// A window closed before its forced review came (keys typed ahead) reviews nothing: the
// session it was to review may be gone.
void frmSections::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
    // the review pending. Hiding by the program stops the timer.
    if (!event->spontaneous())
        Timer1->stop();
    QDialog::hideEvent(event);
}

}  // namespace qm
