#pragma once
// "Director Awarded Scores for Board n": the award of each side (or each player of
// an individual event) typed as a percentage, a score, an average, N or W. What the
// boxes and OK do is AwardsEntry's; a W opens the weighted scores of its seat.

#include "program/entry/AwardsEntry.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

class DialogRunner;
class ScoreTextParser;

class frmPercentages : public QDialog, private WeightedScoresOpener {
    Q_OBJECT
public:
    // scoreText reads the results typed into the weighted scores a W opens.
    frmPercentages(const cCompetition& competition, cResult& result, ScoreTextParser& scoreText, DialogRunner& dialogs,
                   QWidget* parent = nullptr);

    void Initialise(int board, const QString& scoreText, int ns, int ew, int south, int west, cScoreLine& line);
    bool Cancelled() const { return entry_.Cancelled; }
    AwardsEntry& entry() { return entry_; }
    void Sync();

    std::array<QLineEdit*, 4> Percent{};
    std::array<QLabel*, 4> Prompt{};
    QLabel* SamePrompt;
    QLabel* AbsPairs;
    QLabel* AbsIMP;
    QWidget* IndividualControls;
    QPushButton* OK;
    QPushButton* Cancel;

    // Esc and the close box do what Cancel does: nothing is stored.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EditWeightedScores(int board, const std::array<qint16, 4>& codes, int seat,
                            const std::array<int, 4>& competitors, cWeightedScores& set) override;

    AwardsEntry entry_;
    cResult& result_;
    ScoreTextParser& scoreText_;
    DialogRunner& dialogs_;
    bool syncing_ = false;
};

}  // namespace qm
