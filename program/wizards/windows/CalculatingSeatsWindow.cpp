/*
 * Runs a solver on a worker thread and brings its result back to the dialog through a shared
 * Outcome. Initialise starts the worker, which fills the Outcome, fulfils its promise and queues
 * Finished on the window's thread. Finished or Wait then copies the result into the public fields,
 * unless StopClicked has set SearchCancelled.
 */
#include "program/wizards/windows/CalculatingSeatsWindow.h"

#include "platform/Error.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <future>

namespace qm {

// What the worker hands back; shared so a stopped window may forget it.
struct frmCalculatingSeats::Outcome {
    std::promise<void> done;
    // A shared future may be waited on repeatedly, so Wait can be called more than once.
    std::shared_future<void> ready = done.get_future().share();
    std::optional<PairingAnswer> answer;
    QString failure;
};

frmCalculatingSeats::frmCalculatingSeats(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalculatingSeats"));
    setWindowTitle(QStringLiteral("Selecting best seat assignments"));
    Label1 = new QLabel(QStringLiteral("Please wait"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    cbStop = new QCheckBox(QStringLiteral("Stop Search"), this);
    cbStop->setObjectName(QStringLiteral("cbStop"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cbStop, 0, Qt::AlignCenter);
    connect(cbStop, &QCheckBox::toggled, this, &frmCalculatingSeats::StopClicked);
}

frmCalculatingSeats::~frmCalculatingSeats()
{
    // Destroying a joinable std::thread ends the program. The join blocks until Solve returns,
    // even after a stop.
    JoinWorker();
}

void frmCalculatingSeats::JoinWorker()
{
    if (worker_.joinable())
        worker_.join();
}

void frmCalculatingSeats::Initialise(PairingSolver& solver, const PairingProblem& problem)
{
    // The earlier worker must be joined before worker_ is assigned again, since assigning over a
    // joinable thread terminates.
    JoinWorker();
    SearchCancelled = false;
    Answer.reset();
    Failure.clear();
    {
        const QSignalBlocker quiet(cbStop);
        cbStop->setChecked(false);
    }
    cbStop->setText(QStringLiteral("Stop Search"));
    setCursor(Qt::BusyCursor);
    auto outcome = std::make_shared<Outcome>();
    outcome_ = outcome;
    // The problem is copied, but the solver is held by reference and must outlive the worker.
    worker_ = std::thread([this, &solver, problem, outcome] {
        try {
            outcome->answer = solver.Solve(problem);
        } catch (const Error& e) {
            outcome->failure = e.description();
        } catch (const std::exception& e) {
            outcome->failure = QString::fromLocal8Bit(e.what());
        }
        // Set after the answer or failure is written, so whoever waits on ready sees them
        // complete.
        outcome->done.set_value();
        // Back on the window's thread; dropped when the window has gone.
        QMetaObject::invokeMethod(
            this, [this, outcome] { Finished(outcome); }, Qt::QueuedConnection);
    });
}

void frmCalculatingSeats::Finished(const std::shared_ptr<Outcome>& outcome)
{
    // A Finished queued by an earlier run carries a different Outcome and is ignored.
    if (outcome != outcome_ || SearchCancelled)
        return;
    Answer = outcome->answer;
    Failure = outcome->failure;
    unsetCursor();
    accept();
}

void frmCalculatingSeats::Wait()
{
    if (SearchCancelled || !outcome_)
        return;
    outcome_->ready.wait();
    Answer = outcome_->answer;
    Failure = outcome_->failure;
}

void frmCalculatingSeats::StopClicked(bool checked)
{
    if (!checked)
        return;
    // Set before the dialog closes, so a Finished already queued changes nothing. The worker
    // itself runs on.
    SearchCancelled = true;
    cbStop->setText(QStringLiteral("Stopping"));
    unsetCursor();
    accept();
}

}  // namespace qm
