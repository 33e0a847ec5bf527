#pragma once
// "Choose teams competition format": how many players make a team (teams of 4, 8,
// 12, ... 40) and how many teams there are (at least 2).

#include "program/foundation/FigureReaders.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm {

class Prompter;

class frmPlayersPerTeam : public QDialog {
    Q_OBJECT
public:
    explicit frmPlayersPerTeam(Prompter& prompter, QWidget* parent = nullptr);
    ~frmPlayersPerTeam() override;

    // Starts a use: cancelled, two teams in the box; the size chosen last stays.
    void Initialise();

    bool Cancelled = true;
    int PairsPerTeam = 2;
    int nTeams = 2;

    QListWidget* TeamOptions;
    QLabel* Label5;
    QLineEdit* tbnTeams;
    QLabel* Label1;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void TeamsChanged();
    void OKClicked();
    Figure<int> ReadTeams() const;

    Prompter& prompter_;
};

}  // namespace qm
