#pragma once
// "Movement not complete": the final rounds of a section's movement (current
// session) that were not played. The list offers "the last round" up to all but
// two rounds; None clears the setting; OK with nothing chosen acts as None. The
// movement is written on None or OK, looked up again then; Cancel leaves it.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace qm {

class cCompetition;
class Prompter;

class frmMissingRounds : public QDialog {
    Q_OBJECT
public:
    frmMissingRounds(cCompetition& competition, Prompter& prompter, QWidget* parent = nullptr);

    // Starts a use for a section of the current session (section 1 when the
    // session has only one).
    void Initialise(int section);

    bool Cancelled = true;

    QLabel* Prompt;
    QComboBox* nMissing;
    QPushButton* None;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    // Writes the rounds into the section's movement and closes.
    void Answer(int rounds);

    cCompetition& competition_;
    Prompter& prompter_;
    int section_ = 1;
};

}  // namespace qm
