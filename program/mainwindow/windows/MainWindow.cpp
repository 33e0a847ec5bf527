#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/MainWirelessWindows.h"

#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/ui/WindowPlacement.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/files/EventModel.h"
#include "program/foundation/windows/AboutWindow.h"
#include "program/foundation/windows/BoardAlreadyExistsWindow.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/ProgramFilesWarningWindow.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/PaneViews.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/WirelessMenuCommands.h"
#include "program/mainwindow/windows/AskAboutRegistrationWindow.h"
#include "program/mainwindow/windows/AskBPSWindow.h"
#include "program/mainwindow/windows/HeaderRow.h"
#include "program/mainwindow/windows/MainSectionPrinting.h"
#include "program/mainwindow/windows/PaneWindows.h"
#include "program/mainwindow/windows/ProgramOptionsDialog.h"
#include "program/mainwindow/windows/ProgramWindows.h"
#include "program/mainwindow/windows/MainForceLogoffWindows.h"
#include "program/mainwindow/windows/MainP2PWindows.h"
#include "program/mainwindow/windows/MainReturnsWindows.h"
#include "program/mainwindow/windows/MainReportWindows.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "program/mainwindow/windows/SetupWindows.h"
#include "program/mainwindow/windows/TeamsWindows.h"
#include "program/names/windows/ProgramMembershipWindows.h"
#include "program/names/windows/ProgramNamesWindows.h"
#include "program/scoring/windows/AdjustmentWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace qm {

namespace {

// The program's current event and club members, as the names windows open over them.
class ProgramNamesEvent : public NamesWindowsEvent {
public:
    explicit ProgramNamesEvent(ProgramContext& program) : program_(program) {}
    cResult& Results() override { return program_.Event().result; }
    Membership& Members() override
    {
        if (!program_.membership)
            throw Error::Runtime(err::ObjectNotSet, QStringLiteral("MainWindow"));
        return *program_.membership;
    }

private:
    ProgramContext& program_;
};

// About and the free-standing Score Calculator over the main window. The calculator
// is built over the current event's score texts and again once that event is gone.
class MainToolsWindows : public ToolsWindows {
public:
    MainToolsWindows(DialogRunner& dialogs, ProgramContext& program, QWidget* owner)
        : dialogs_(dialogs), program_(program), owner_(owner)
    {}
    RegistrationAnswer AskAboutRegistration() override
    {
        frmAskAboutRegistration question(owner_);
        dialogs_.run(question);
        return question.Answer;
    }
    void ShowAbout() override
    {
        const QStringList parts = MainState::VersionText().split(u'.');
        About about(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt(), owner_);
        dialogs_.run(about);
    }
    void ShowScoreCalculator() override
    {
        const std::shared_ptr<ScoreTextParser>& parser = program_.Event().scoreText;
        if (!calculator_ || event_.lock() != parser) {
            calculator_ = std::make_unique<ScoreCalculatorHost>(dialogs_, *parser);
            event_ = parser;
        }
        calculator_->ShowFreeStanding(owner_);
    }

private:
    DialogRunner& dialogs_;
    ProgramContext& program_;
    QWidget* owner_;
    std::weak_ptr<ScoreTextParser> event_;
    std::unique_ptr<ScoreCalculatorHost> calculator_;
};

}  // namespace

// The window's own windows as the competition commands open them.
class MainWindow::Windows : public CompetitionWindows {
public:
    explicit Windows(MainWindow& window) : window_(window) {}
    std::optional<int> AskBoardsPerSet() override { return window_.AskBoardsPerSet(); }
    void OpenResultEntry() override { window_.OpenResultEntryAtFirstIncomplete(); }
    void ShowAdjustments() override { window_.ShowAdjustments(); }
    QString SelectedBoardTag() const override
    {
        const QModelIndex current = window_.resultPanes_->boardList()->currentIndex();
        return current.isValid() ? current.data(BoardListModel::TagRole).toString() : QString();
    }

private:
    MainWindow& window_;
};

// Without auto-save, the results typed since the last save do not outlive a crash: the
// header says so while it is off (shown by Refresh).
static QLabel* AutosaveOffLabel(QWidget* header)
{
    auto* label = new QLabel(QStringLiteral("Auto-save is off"), header);
    label->setObjectName(QStringLiteral("lAutosaveOff"));
    label->setToolTip(
        QStringLiteral("Results typed since the last save are not kept if Quillmark does not close "
                       "normally. File > Set Auto-save Path switches auto-save on."));
    label->setVisible(false);
    return label;
}

// The header's notices stand one above the other, so that all of them shown never widen
// the window.
static QWidget* NoticeColumn(QWidget* header, std::initializer_list<QLabel*> notices)
{
    auto* column = new QWidget(header);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QLabel* notice : notices)
        layout->addWidget(notice);
    return column;
}

namespace {

// The header's row of controls: each keeps the width it asks for (a list as wide as its
// longest choice); where the window is narrower the strip below scrolls, never cutting one.
class WholeRow : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// The header's strip: as wide as the window lets it be, never widening the window. When
// the header's controls need more room than the window has (large text, a long choice in
// a list), the strip scrolls sideways with a scroll bar below them; otherwise it is the
// header's own height.
class HeaderStrip : public QScrollArea {
public:
    HeaderStrip(QWidget* header, QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("HeaderStrip"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(header);
        header->installEventFilter(this);
    }
    QSize sizeHint() const override
    {
        const QSize header = widget()->sizeHint();
        return {header.width(), Height()};
    }
    // As wide as the header's controls need while the screen has room for them, so that
    // the window opens wide enough to show them all; never wider than the screen allows.
    QSize minimumSizeHint() const override
    {
        int width = widget()->sizeHint().width();
        const QWidget* top = window();
        if (const QScreen* screen = top->screen()) {
            // Room for the window manager's frame, the same before the window has one and
            // after, so that the window's least width does not change as it shows.
            constexpr int frame = 16;
            const QLayout* around = parentWidget() ? parentWidget()->layout() : nullptr;
            const int margins = around ? around->contentsMargins().left() + around->contentsMargins().right() : 0;
            width = std::min(width, screen->availableGeometry().width() - frame - margins);
        }
        return {std::max(width, 0), Height()};
    }

protected:
    // The scroll bar shows exactly while the header needs more room than the strip has,
    // decided at once as either changes (the toolkit's own decision comes later).
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        FitBar();
    }
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        FitBar();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            FitBar();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void FitBar()
    {
        const bool needed = widget()->minimumSizeHint().width() > width();
        const Qt::ScrollBarPolicy policy = needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (horizontalScrollBarPolicy() == policy)
            return;
        setHorizontalScrollBarPolicy(policy);
        updateGeometry();
    }
    int Height() const
    {
        return widget()->sizeHint().height()
               + (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? horizontalScrollBar()->sizeHint().height()
                                                                       : 0);
    }
};

}  // namespace

MainWindow::MainWindow(UiContext& ui, ProgramContext& program, QWidget* parent)
    : QMainWindow(parent), ui_(ui), state_(program), adjustments_(program.notifier)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quillmark"));
    resize(kMainWindowWidth, kMainWindowHeight);

    auto* header = new WholeRow(this);
    auto* row = new QHBoxLayout(header);
    header_ = new HeaderRow(state_, ui_.prompter(), header);
    connect(header_, &HeaderRow::changed, this, &MainWindow::Refresh);
    row->addWidget(header_);
    databaseActive_ = new QLabel(QStringLiteral("Club Membership Database Active!"), header);
    databaseActive_->setObjectName(QStringLiteral("lDatabaseActive"));
    databaseActive_->setVisible(false);
    QLabel* autosaveOff = AutosaveOffLabel(header);
    handicaps_ = new QPushButton(QStringLiteral("Handicaps"), header);
    handicaps_->setObjectName(QStringLiteral("Handicaps"));
    getPairNames_ = new QPushButton(QStringLiteral("&Names"), header);
    getPairNames_->setObjectName(QStringLiteral("GetPairNames"));
    doDataEntry_ = new QPushButton(QStringLiteral("More &Scores"), header);
    doDataEntry_->setObjectName(QStringLiteral("DoDataEntry"));
    scoreUp_ = new QPushButton(QStringLiteral("&Result"), header);
    scoreUp_->setObjectName(QStringLiteral("ScoreUp"));
    // On a narrow screen the buttons give up their padding, never their caption.
    for (QPushButton* button : {handicaps_, getPairNames_, doDataEntry_, scoreUp_}) {
        QStyleOptionButton option;
        option.initFrom(button);
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        const QStyle* style = button->style();
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption)
                                + style->pixelMetric(QStyle::PM_ButtonMargin, &option, button)
                                + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button));
    }
    row->addWidget(NoticeColumn(header, {databaseActive_, autosaveOff}));
    row->addStretch(1);
    row->addWidget(getPairNames_);
    row->addWidget(handicaps_);
    row->addWidget(doDataEntry_);
    row->addWidget(scoreUp_);
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    headerStrip_ = new HeaderStrip(header, centre);
    column->addWidget(headerStrip_);
    paneWindows_ = std::make_unique<PaneWindows>(ui_.dialogs, program.anomalies, this);
    mainPanes_ = std::make_unique<MainPanes>(program, state_, *paneWindows_);
    ResultViews& views = mainPanes_->views;
    resultPanes_ = new ResultPanes(views.boardListModel, views.gridModel, views.positionsModel, centre);
    paneWindows_->SetPanes(*resultPanes_);
    paneWindows_->views = &views;
    state_.Header.SharePopulatingFlag(views.PopulatingControls);
    paneWindows_->selectSection = [this](int listIndex) { state_.ShowSectionInSelector(listIndex + 1); };
    paneWindows_->chooseSections = [this](const QString& caption, std::vector<int>& chosen) {
        const std::optional<int> section = state_.Sections().ChooseOne(caption);
        if (section)
            chosen = {*section};
        return section.has_value();
    };
    state_.SetSetupWindows(
        std::make_unique<MainMovementDialogs>(ui_, state_, this),
        std::make_unique<MainSectionsWindow>(ui_, state_, this),
        std::make_unique<MainMovementWizard>(ui_, state_, this),
        std::make_unique<MainSectionPrinting>(
            ui_.dialogs, program, [this]() -> PrintRunner& { return printWindows_->Runner(); }, this));
    namesEvent_ = std::make_unique<ProgramNamesEvent>(program);
    program.membershipWindows =
        std::make_unique<ProgramMembershipWindows>(*namesEvent_, *program.wireless, ui_.prompter(), ui_.dialogs, this);
    auto names = std::make_unique<ProgramNamesWindows>(*namesEvent_, *program.membershipWindows, *program.wireless,
                                                       ui_.prompter(), ui_.dialogs, this);
    NamesWindows& namesWindows = *names;
    auto options = std::make_unique<ProgramOptionsDialog>(ui_, state_, namesWindows, program.masterPoints.get(), this);
    options_ = options.get();
    state_.SetCompetitionWindows(std::move(names), std::move(options), std::make_unique<Windows>(*this));
    state_.Commands().teamsSetup = std::make_unique<MainTeamsSetup>(ui_, state_, this);
    state_.SetToolsWindows(std::make_unique<MainToolsWindows>(ui_.dialogs, program, this));
    auto wirelessWindows = std::make_unique<MainWirelessWindows>(ui_, program, this);
    wirelessWindows_ = wirelessWindows.get();
    state_.Wireless().SetWindows(std::move(wirelessWindows));
    column->addWidget(resultPanes_, 1);
    setCentralWidget(centre);

    for (const MenuItem& m : state_.Menus.menus) {
        QMenu* shown = menuBar()->addMenu(m.caption);
        shown->setObjectName(m.name);
        // A greyed item shows why on its tip.
        shown->setToolTipsVisible(true);
        menus_[m.name] = shown;
        actions_[m.name] = shown->menuAction();
    }
    mainPanes_->RegisterCommands(state_.Menus);
    reportWindows_ = std::make_unique<MainReportWindows>(ui_, state_, this);
    state_.busyPointer = reportWindows_.get();
    reports_ = std::make_unique<ReportCommands>(state_, *mainPanes_, *reportWindows_);
    reports_->RegisterCommands(state_.Menus);
    p2pWindows_ = std::make_unique<MainP2PWindows>(ui_, state_, this);
    p2p_ = std::make_unique<P2PCommands>(state_, *p2pWindows_, mainPanes_.get());
    p2p_->RegisterCommands(state_.Menus);
    options_->SetP2PInfo(p2p_.get());
    state_.Commands().reports = std::make_unique<P2PSlaveReports>(*p2p_);
    returnsWindows_ = std::make_unique<MainReturnsWindows>(ui_, state_, this);
    returns_ = std::make_unique<ReturnsCommands>(state_, *p2p_, *p2pWindows_, *returnsWindows_, mainPanes_.get());
    returns_->RegisterCommands(state_.Menus);
    forceLogoffWindows_ = std::make_unique<MainForceLogoffWindows>(ui_, this);
    unlockTable_ = std::make_unique<UnlockTableCommand>(state_, *forceLogoffWindows_);
    unlockTable_->RegisterCommands(state_.Menus);
    printWindows_ = std::make_unique<MainPrintWindows>(ui_.dialogs, program, state_.Header.dateText, this);
    print_ = std::make_unique<PrintCommand>(state_.Context(), views, program.anomalies, *printWindows_,
                                            program.printSettings, masterPointsForPrinting_, state_.PrintFontName);
    print_->RegisterCommands(state_.Menus.commands);
    wireless_ = std::make_unique<WirelessMenuCommands>(state_);
    wireless_->RegisterCommands(state_.Menus);
    RegisterWindowCommands();
    Subscribe();
    Refresh();
    ConnectPaneCommands();
    ConnectFileCommands();

    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    adjustments_.reset();
    // The options dialog opens this window's report information.
    options_->SetP2PInfo(nullptr);
    // The slave copy's reports are this window's, and so is the busy pointer.
    state_.Commands().reports = std::make_unique<NoP2PReports>();
    state_.busyPointer = nullptr;
    // The membership checks' windows are shown over this window.
    state_.program.membershipWindows = std::make_unique<NoMembershipWindows>();
    // So are the wireless windows; the poll timer is the window's.
    state_.Wireless().SetWindows(std::make_unique<NoWirelessWindows>());
    wirelessWindows_ = nullptr;
    state_.Wireless().AttachPollTimer(nullptr);
    // The header reaches the state; it goes before the state does.
    delete header_;
    header_ = nullptr;
    entry_.reset();
    calculator_.reset();
}

void MainWindow::RegisterWindowCommands()
{
    CommandRegistry& commands = state_.Menus.commands;
    commands.Register({QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { close(); }});
}

void MainWindow::RunCommand(const QString& item)
{
    const MenuCommand* found = state_.Menus.commands.Find(item);
    if (!found || !state_.Menus.commands.Available(item))
        return;
    // A copy: the command may register commands again.
    const MenuCommand run = *found;
    command(run.caption, run.run);
    Refresh();
}

void MainWindow::ConnectPaneCommands()
{
    connect(scoreUp_, &QPushButton::clicked, this, &MainWindow::ScoreUp_Click);
    connect(doDataEntry_, &QPushButton::clicked, this, &MainWindow::DoDataEntry_Click);
    connect(getPairNames_, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("Names"), [this] { state_.Competition().GetPairNames(); });
        Refresh();
    });
    connect(handicaps_, &QPushButton::clicked, this, [this] {
        command(QStringLiteral("Handicaps"), [this] { state_.Competition().EditHandicapsButton(); });
        Refresh();
    });
    resultPanes_->deleteBoard = [this] { RunCommand(QStringLiteral("mnuBoardDelete")); };
    mainPanes_->openResultEntry = [this](int board) { OpenResultEntry(board); };
    // An open entry window follows the event's format and scoring method.
    connect(&state_.program.notifier, &EventNotifier::typeChanged, this, [this] {
        if (EnterResultsWindow* entry = OpenResultEntryWindow())
            entry->CompetitionTypeChanged();
    });
    connect(&state_.program.notifier, &EventNotifier::scoringMethodChanged, this, [this] {
        // Whichever event changed, the window shows the method of the event it is open over.
        if (EnterResultsWindow* entry = OpenResultEntryWindow())
            entry->NoteScoringMethod(state_.program.Event().result.Scoring());
    });
    resultPanes_->boardDoubleClicked = [this](const QString& tag) {
        command(QStringLiteral("Board"), [&] { mainPanes_->BoardDoubleClicked(tag); });
    };
}

void MainWindow::ConnectFileCommands()
{
    MainFileCommands& files = state_.Commands();
    files.host.askBoardConflict = [this](const QString& caption) {
        BoardAlreadyExists window(this);
        window.setWindowTitle(caption);
        // Esc or the close box answers nothing: the board is left as it stands (the
        // filed board ignored), and the box for every time is not taken.
        if (ui_.dialogs.run(window) != QDialog::Accepted)
            return BoardConflictAnswer{BoardConflictAnswer::Ignore, false};
        BoardConflictAnswer answer;
        answer.choice = static_cast<BoardConflictAnswer::Choice>(window.Answer);
        answer.sameEveryTime = window.SameEveryTime->isChecked();
        return answer;
    };

    // The poll timer: off for the length of a tick, so that none starts while another runs.
    pollTimer_ = new QTimer(this);
    connect(pollTimer_, &QTimer::timeout, this, [this] {
        pollTimer_->stop();
        state_.Wireless().PollTickRunning(true);
        PollTick();
        state_.Wireless().PollTickRunning(false);
        pollTimer_->start(state_.TimerIntervalMs);
    });
    state_.Wireless().AttachPollTimer(pollTimer_);
}

void MainWindow::PollTick()
{
    MainFileCommands& files = state_.Commands();
    command(QStringLiteral("Quillmark"), [this, &files] {
        files.TimerTick();
        // The progress window follows every tick of a connected session.
        if (state_.program.wireless->Connected())
            wireless_->UpdateProgress();
    });
    Refresh();
}

void MainWindow::ScoreUp_Click()
{
    command(QStringLiteral("Result"), [this] { mainPanes_->views.ScoreUp_Click(); });
    // Scoring may change the format (handicapping switched off).
    Refresh();
}

void MainWindow::DoDataEntry_Click()
{
    command(QStringLiteral("More Scores"), [this] { state_.Competition().DoDataEntry(); });
    Refresh();
}

std::optional<int> MainWindow::AskBoardsPerSet()
{
    const cCompetition& competition = state_.program.Event().competition;
    if (!askBps_)
        askBps_ = new frmAskBPS(this);
    askBps_->Initialise(false, competition.IsTeams(), competition.PairsPerTeam());
    ui_.dialogs.run(*askBps_);
    if (askBps_->Cancelled)
        return std::nullopt;
    return askBps_->SelectedBPS;
}

void MainWindow::OpenResultEntryAtFirstIncomplete()
{
    EnterResultsWindow& entry = ShowResultEntry();
    entry.controller().FirstIncompleteBoard(true);
    entry.Sync();
}

void MainWindow::ShowAdjustments()
{
    EventModel& event = state_.program.Event();
    if (!adjustments_ || adjustmentsEvent_.lock() != event.scoreText) {
        AdjustmentWindowContext context = AdjustmentServices(ui_, state_.program);
        context.hooks = &state_;
        context.scoreUp = [this] { ScoreUp_Click(); };
        adjustments_.emplace(context, this);
        adjustmentsEvent_ = event.scoreText;
    }
    adjustments_->RefreshList();
    ShowWindow(*adjustments_);
}

void MainWindow::OpenResultEntry(int board)
{
    EnterResultsWindow& entry = ShowResultEntry();
    entry.controller().SetBoardNo(board, true);
    entry.Sync();
}

EnterResultsWindow& MainWindow::ShowResultEntry()
{
    EventModel& event = state_.program.Event();
    if (entry_ && entryEvent_.lock() != event.scoreText) {
        entry_.reset();
        calculator_.reset();
    }
    if (!entry_) {
        calculator_ = std::make_unique<ScoreCalculatorHost>(ui_.dialogs, *event.scoreText);
        const EntryServices services = ResultEntryServices(state_.program, ui_.services().beeper.get());
        const auto calculator = [this](EditBox& editor, qint16& board, QWidget* owner) {
            calculator_->SetTextboxFromDialog(editor, board, owner);
        };
        entry_ = std::make_unique<EnterResultsWindow>(services, ui_.prompter(), calculator, this);
        entry_->SetDialogRunner(&ui_.dialogs);
        entryEvent_ = event.scoreText;
    }
    entry_->controller().Initialise(0);
    entry_->Sync();
    ShowWindow(*entry_);
    return *entry_;
}

void MainWindow::Subscribe()
{
    EventNotifier& notifier = state_.program.notifier;
    // File > New clears the event in place: the entry window goes with it all the same.
    connect(&notifier, &EventNotifier::eventEnding, this, &MainWindow::DropResultEntry);
    connect(&notifier, &EventNotifier::entryFinished, this, &MainWindow::ShowMainWindow);
    connect(&notifier, &EventNotifier::anomaliesToShow, this, [this] { paneWindows_->ShowAnomalies(); });
    for (auto changed : {&EventNotifier::formatChanged, &EventNotifier::fileChanged})
        connect(&notifier, changed, this, &MainWindow::RefreshSoon);
}

void MainWindow::RefreshSoon()
{
    if (std::exchange(refreshPending_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (refreshPending_)
                Refresh();
        },
        Qt::QueuedConnection);
}

void MainWindow::ShowMainWindow()
{
    show();
    raise();
    activateWindow();
}

template <class F>
bool MainWindow::command(const QString& title, F&& body)
{
    return RunGuarded(ui_.prompter(), title, std::forward<F>(body));
}

bool MainWindow::StartUp(const QStringList& arguments)
{
    MainState::Outcome outcome = MainState::Outcome::Close;
    ProgramFilesWarningPrompt warning(ui_.dialogs, this);
    const bool ran = command(QStringLiteral("Quillmark"), [&] { outcome = state_.StartUp(arguments, warning); });
    if (!ran || outcome == MainState::Outcome::Close) {
        Refresh();
        close();
        return false;
    }
    pollTimer_->start(state_.TimerIntervalMs);
    // The panes show the event start-up left.
    command(QStringLiteral("Quillmark"), [this] {
        if (!state_.program.HasEvent())
            return;
        if (state_.program.Event().result.GotSomeScores())
            mainPanes_->views.ScoreUp_Click();
        else
            mainPanes_->views.RefreshResultPanes(false);
    });
    // One refresh for the whole start: what the state's start-up and the panes left.
    Refresh();
    // Once the window has painted, with the event loop running: its questions stand over
    // it, and what start-up leaves for then does not hold up the window's first paint.
    awaitingFirstPaint_ = true;
    if (isVisible())
        update();
    return true;
}

void MainWindow::FirstPainted()
{
    awaitingFirstPaint_ = false;
    // The paint pass in progress finishes, and reaches the screen, first.
    QTimer::singleShot(0, this, [this] {
        command(QStringLiteral("Quillmark"), [this] { state_.AfterShown(); });
        Refresh();
    });
}

QAction* MainWindow::action(const QString& name) const
{
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainWindow::menu(const QString& name) const
{
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* MainWindow::Create(QMenu* parentMenu, const MenuItem& model)
{
    QAction* created = nullptr;
    if (model.separator) {
        created = parentMenu->addSeparator();
    } else if (model.submenu) {
        QMenu* sub = parentMenu->addMenu(model.caption);
        sub->setObjectName(model.name);
        sub->setToolTipsVisible(true);
        menus_[model.name] = sub;
        created = sub->menuAction();
    } else {
        created = parentMenu->addAction(model.caption);
        const QString item = model.name;
        connect(created, &QAction::triggered, this, [this, item] { RunCommand(item); });
    }
    created->setObjectName(model.name);
    actions_[model.name] = created;
    return created;
}

void MainWindow::SyncItem(QAction* shown, const MenuItem& model)
{
    if (!model.separator)
        shown->setText(model.caption);
    shown->setVisible(model.visible);
    shown->setEnabled(state_.Menus.ShownEnabled(model));
    // A reason runs to a sentence or two: given as rich text, the tip breaks into
    // lines instead of running off a narrow screen.
    const QString tip = state_.Menus.TipShown(model);
    shown->setToolTip(tip.isEmpty() ? tip : QStringLiteral("<p>") + tip.toHtmlEscaped() + QStringLiteral("</p>"));
    shown->setCheckable(model.checkable);
    if (model.checkable)
        shown->setChecked(model.checked);
}

void MainWindow::SyncMenu(QMenu* shown, const MenuItem& model)
{
    SyncItem(shown->menuAction(), model);
    for (const MenuItem& child : model.items) {
        QAction* a = action(child.name);
        if (!a)
            a = Create(shown, child);
        if (child.submenu)
            SyncMenu(menu(child.name), child);
        else
            SyncItem(a, child);
    }
}

void MainWindow::DropStaleResultEntry()
{
    // An entry window over an event that has since been replaced (New, Open, Merge,
    // Recover) must not reach it again: it goes, and the next opening builds one over
    // the current event.
    if (!entry_ || (state_.program.HasEvent() && entryEvent_.lock() == state_.program.Event().scoreText))
        return;
    DropResultEntry();
}

void MainWindow::DropResultEntry()
{
    // It is deleted later, as this may run under one of its calls.
    if (!entry_)
        return;
    entry_->hide();
    entry_.release()->deleteLater();
    calculator_.reset();
}

EnterResultsWindow* MainWindow::OpenResultEntryWindow() const
{
    if (!entry_ || !entry_->isVisible() || !state_.program.HasEvent()
        || entryEvent_.lock() != state_.program.Event().scoreText)
        return nullptr;
    return entry_.get();
}

void MainWindow::Refresh()
{
    refreshPending_ = false;
    DropStaleResultEntry();
    if (wireless_)
        wireless_->FollowConnection();
    setWindowTitle(state_.Caption.isEmpty() ? QStringLiteral("Quillmark") : state_.Caption);
    for (const MenuItem& m : state_.Menus.menus)
        SyncMenu(menu(m.name), m);
    databaseActive_->setVisible(state_.DatabaseActiveLabelVisible);
    // Switched off, or off after a failed write: no longer does a crash keep the results.
    if (auto* autosaveOff = findChild<QLabel*>(QStringLiteral("lAutosaveOff")))
        autosaveOff->setVisible(state_.program.recovery->Held() && !state_.AutosaveEnabled);
    header_->Sync();
    // Without the Handicaps button the other two close up to the left.
    handicaps_->setVisible(state_.HandicapsButtonVisible);
    const QString noNames = QStringLiteral("This copy of the program has no names windows.");
    EnableOrSayWhy(*handicaps_, state_.HandicapsButtonEnabled ? QString() : noNames);
    EnableOrSayWhy(*getPairNames_, state_.NamesButtonEnabled ? QString() : noNames);
    // The header's room follows what it shows now: the window is laid out again at once,
    // so that a window placed over it next is placed over its size of now.
    headerStrip_->updateGeometry();
    if (layout())
        layout()->activate();
    // The View ticks: the panes change only when a tick did.
    const PaneVisibility panes = VisiblePanes(state_.Menus);
    if (panes.boardList != shownPanes_.boardList || panes.grid != shownPanes_.grid
        || panes.positions != shownPanes_.positions) {
        shownPanes_ = panes;
        resultPanes_->ApplyVisibility(panes);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    command(QStringLiteral("Quillmark Closing Down"), [&] { mayClose = state_.QueryClose(); });
    Refresh();
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (awaitingFirstPaint_ && event->type() == QEvent::Paint) {
        auto* painted = qobject_cast<QWidget*>(watched);
        if (painted && painted->window() == this)
            FirstPainted();
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
        && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!MainState::IsDiagnosticsKey(key->key(), key->modifiers()))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        state_.KeyReleased(key->key(), key->modifiers());
        Refresh();
    }
    return true;
}

}  // namespace qm
