#pragma once
// "Selecting best seat assignments": solves the best pairing of a Swiss seating on a
// worker thread while the director waits, and offers "Stop Search". The seat
// window runs Initialise, shows the window modally and reads what came back: the
// answer, the failure, or SearchCancelled (then any late answer is dropped).

#include "program/wizards/PairingStrategy.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

class QCheckBox;
class QLabel;

namespace qm {

// What solves a pairing problem; the program's solves it by matching.
class PairingSolver {
public:
    virtual ~PairingSolver() = default;
    virtual PairingAnswer Solve(const PairingProblem& problem) = 0;
};

class MatchingPairingSolver final : public PairingSolver {
public:
    PairingAnswer Solve(const PairingProblem& problem) override { return SolvePairing(problem); }
};

class frmCalculatingSeats : public QDialog {
    Q_OBJECT
public:
    explicit frmCalculatingSeats(QWidget* parent = nullptr);
    ~frmCalculatingSeats() override;

    // Starts solving a copy of the problem; the window closes itself when done.
    void Initialise(PairingSolver& solver, const PairingProblem& problem);
    // Waits for the solver unless the search was stopped.
    void Wait();

    bool SearchCancelled = false;
    std::optional<PairingAnswer> Answer;  // once solved, unless stopped
    QString Failure;                      // the solver's error, when it raised

    QLabel* Label1;
    QCheckBox* cbStop;

private:
    struct Outcome;
    void StopClicked(bool checked);
    void Finished(const std::shared_ptr<Outcome>& outcome);
    void JoinWorker();

    std::thread worker_;
    std::shared_ptr<Outcome> outcome_;
};

}  // namespace qm
