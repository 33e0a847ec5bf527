#include "program/wizards/windows/SeatAssignmentsWindow.h"

#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/UiContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

const QColor kSeatAssignmentsEmptySeat(255, 192, 192);

}  // namespace

frmSeatAssignments::frmSeatAssignments(UiContext& ui, cResult& result, cCompetition& competition, QWidget* parent,
                                       PairingSolver* solver)
    : QDialog(parent), ui_(ui), result_(result), seating_(result, competition), solver_(solver ? *solver : matcher_),
      progress_(this)
{
    setObjectName(QStringLiteral("frmSeatAssignments"));
    oPriorityClosestScores = new QRadioButton(QStringLiteral("Prioritise nearest scores"), this);
    oPriorityClosestScores->setObjectName(QStringLiteral("oPriorityClosestScores"));
    oPriorityNewPairings = new QRadioButton(QStringLiteral("Prioritise fewest replays"), this);
    oPriorityNewPairings->setObjectName(QStringLiteral("oPriorityNewPairings"));
    Seats = new QTableWidget(this);
    Seats->setObjectName(QStringLiteral("Seats"));
    Seats->setColumnCount(4);
    Seats->verticalHeader()->hide();
    Seats->horizontalHeader()->hide();
    Seats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label2 = new QLabel(QStringLiteral("Any director changes should be specified from the top downwards"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(QStringLiteral("Played column shows the number of boards on which these pairs have already "
                                       "played against each other, if applicable"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    ErrMsg = new QLabel(this);
    ErrMsg->setObjectName(QStringLiteral("ErrMsg"));
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));

    auto* priority = new QHBoxLayout;
    priority->addWidget(oPriorityClosestScores);
    priority->addWidget(oPriorityNewPairings);
    priority->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ErrMsg, 1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(priority);
    layout->addWidget(Label2);
    layout->addWidget(Seats, 1);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    connect(oPriorityClosestScores, &QRadioButton::clicked, this, &frmSeatAssignments::PriorityClicked);
    connect(oPriorityNewPairings, &QRadioButton::clicked, this, &frmSeatAssignments::PriorityClicked);
    connect(OK, &QPushButton::clicked, this, &frmSeatAssignments::OKClicked);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmSeatAssignments::~frmSeatAssignments() = default;

void frmSeatAssignments::Initialise(int section, int session)
{
    initialising_ = true;
    Cancelled = true;
    CompMap.reset();
    (result_.SwissAvoidRematches() ? oPriorityNewPairings : oPriorityClosestScores)->setChecked(true);
    try {
        seating_.Initialise(section, session);
    } catch (...) {
        initialising_ = false;
        throw;
    }
    setWindowTitle(seating_.Caption());
    ReseatFrom(1, 1);
}

void frmSeatAssignments::ReseatFrom(int table, int seat)
{
    try {
        const PairingProblem problem = seating_.BeginFrom(table, seat);
        if (result_.SwissAvoidRematches())
            ProposeBestPairing(table, seat, problem);
    } catch (const Error& e) {
        ui_.prompter().ask(QStringLiteral("Error devising draw"), e.description(), MsgIcon::Exclamation);
        seating_.LeaveEmptyFrom(table);
    }
    initialising_ = false;
    ShowGrid();
}

void frmSeatAssignments::ProposeBestPairing(int table, int seat, const PairingProblem& problem)
{
    progress_.Initialise(solver_, problem);
    ui_.dialogs.run(progress_);
    if (progress_.SearchCancelled) {
        // The search was stopped: the rest in ranking order, the late answer dropped.
        seating_.SeatInRankingOrder(table, seat);
        return;
    }
    progress_.Wait();
    if (!progress_.Answer)
        throw Error::User(QStringLiteral("cPairingStrategy"), progress_.Failure);
    seating_.FinishFrom(table, problem, *progress_.Answer);
}

void frmSeatAssignments::ShowGrid()
{
    const int rows = seating_.GridRows() + 1;
    Seats->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(seating_.CellText(r, c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (r > 0 && seating_.CellEmpty(r, c))
                item->setBackground(kSeatAssignmentsEmptySeat);
            Seats->setItem(r, c, item);
        }
    }
    Seats->resizeColumnsToContents();
}

void frmSeatAssignments::PriorityClicked()
{
    RunGuarded(ui_.prompter(), windowTitle(), [this] {
        result_.SetSwissAvoidRematches(oPriorityNewPairings->isChecked());
        if (!initialising_)
            ReseatFrom(1, 1);
    });
}

void frmSeatAssignments::OKClicked()
{
    RunGuarded(ui_.prompter(), windowTitle(), [this] {
        CompMap = seating_.BuildCompetitorMap();
        Cancelled = false;
        accept();
    });
}

}  // namespace qm
