#pragma once
// "Board n weighted scores": one seat's weighted score as a grid of weights,
// contracts and scores, edited through a text box laid over the current cell.
// What the keys and cells do is WeightedScoresEditor's.

#include "program/entry/WeightedScoresEditor.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qm {

class frmWeightedScores : public QDialog {
    Q_OBJECT
public:
    // scoreText reads each line's result, as it reads the entry window's result cells.
    frmWeightedScores(cResult& result, ScoreTextParser& scoreText, QWidget* parent = nullptr);

    void Initialise(int board, const std::array<qint16, 4>& codes, int seat, const std::array<int, 4>& competitors,
                    cWeightedScores& set);
    bool Cancelled() const { return editor_.Cancelled; }
    WeightedScoresEditor& editor() { return editor_; }
    // Shows the editor's state in the controls.
    void Sync();

    QTableWidget* WeightedScoresList;
    QLineEdit* InputBox;
    QLabel* ForWhom;
    QPushButton* OK;
    QPushButton* Cancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F>
    void Guarded(F&& f);

    WeightedScoresEditor editor_;
    bool syncing_ = false;
};

}  // namespace qm
