#pragma once
// "Edit team": the teams of one section, one at a time through the spinner: name,
// members, captain and the current session's line-up, with the default naming of
// teams. Edits stay on copies until OK's checks pass (TeamEditor).

#include "program/competition/TeamEditor.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;

namespace qm {

class DialogRunner;
class Membership;
class MembershipWindows;
class PlayerNamePushes;

class frmEditTeam : public QDialog {
    Q_OBJECT
public:
    // pushes: where the names window it opens tells the table terminals of names changed.
    frmEditTeam(cResult& result, Membership& membership, MembershipWindows& checks, PlayerNamePushes& pushes,
                Prompter& prompter, DialogRunner& dialogs, QWidget* parent = nullptr);

    // bench: the members may be changed and moved between the line-up and the bench.
    void Initialise(int team, int session, int section, bool bench);
    bool Cancelled() const { return editor_.Cancelled; }
    TeamEditor& Editor() { return editor_; }

    QScrollBar* TeamNoScroll = nullptr;
    QLabel* lTeamNo = nullptr;
    QLineEdit* tbTeamName = nullptr;
    QRadioButton* cbTeamFromCap = nullptr;
    QRadioButton* cbTeamFromList = nullptr;
    QListWidget* lbMembers = nullptr;
    QListWidget* lbAvailable = nullptr;
    QTableWidget* Participating = nullptr;
    QPushButton* AddPlayer = nullptr;
    QPushButton* RemovePlayer = nullptr;
    QPushButton* MakeCaptain = nullptr;
    QPushButton* MakePlay = nullptr;
    QPushButton* PutOnBench = nullptr;
    QPushButton* ShowNameEditor = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Connect();
    template <class F>
    void Command(F&& f);
    void ShowTeam();
    void FillMembers();
    void FillAvailable();
    void FillLineUp();
    void MembersClicked();
    std::vector<int> Selected(QListWidget* list) const;
    int SelectedMember() const;
    bool SelectedMemberSitsEastWest() const;
    void EditNames();

    TeamEditor editor_;
    cResult& result_;
    Membership& membership_;
    MembershipWindows& checks_;
    PlayerNamePushes& pushes_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    bool busy_ = false;
    bool spinnerPressed_ = false;  // the mouse holds an arrow or page area of the spinner
};

}  // namespace qm
