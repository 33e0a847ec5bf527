#pragma once
// "Evenwright settings.": how the club database works out competitors' handicaps
// from their earlier results (which results, how partnerships weigh, the penalty on
// regular pairs, the non-members' handicap), with the calculation switched off, or
// every stored handicap recalculated, from here. Only in database mode.

#include "program/names/Membership.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace qm {

class Prompter;
class cResult;

class frmEvenwrightSettings : public QDialog {
    Q_OBJECT
public:
    frmEvenwrightSettings(Membership& members, cResult& results, Prompter& prompter, QWidget* parent = nullptr);

    // Fills the dialog from the stored options; raises in text mode. fromHandicaps:
    // opened by the handicaps window, which asks about the event's own handicaps.
    void Initialise(bool fromHandicaps);
    // The database's handicaps were recalculated.
    bool HandicapsRecalculated = false;

    QLabel* DisabledPrompt = nullptr;
    QRadioButton* oTimeLimit = nullptr;
    QRadioButton* oNoTimeLimit = nullptr;
    QLineEdit* tbWeeks = nullptr;
    QLabel* lWeeks = nullptr;
    QRadioButton* oCountLimit = nullptr;
    QRadioButton* oNoCountLimit = nullptr;
    QLineEdit* tbCount = nullptr;
    QLabel* lResults = nullptr;
    QSlider* slWeighting = nullptr;
    QLineEdit* Multiplier = nullptr;
    QLineEdit* Adder = nullptr;
    QLineEdit* NonMemberHandicap = nullptr;
    QPushButton* Disable = nullptr;
    QPushButton* Basic = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* OK = nullptr;

private:
    QWidget* BuildLimits();
    QWidget* BuildPenalties();
    // Reads every box as it stands, shows each box's reading and greys OK with the
    // first refusal; false when a box is refused. What reads is taken into the options.
    bool ReadBoxes();
    void UseDefaults();
    void Confirm();
    void DisableCalculation();

    Membership& members_;
    cResult& results_;
    Prompter& prompter_;
    EvenwrightSettings options_;
    bool fromHandicaps_ = false;
    // The limits' texts as last read.
    std::optional<QString> weeksRead_, countRead_;
};

}  // namespace qm
