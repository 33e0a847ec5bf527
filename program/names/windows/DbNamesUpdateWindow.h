#pragma once
// "Verify Membership Information": every named player of the competition against
// the club's members, one grid row a competitor. A right click on a player opens
// the pop-up menu of identities; a press in the Regulars column marks a new
// regular pair. Its state and checks are MembershipReview's.

#include "program/competition/MembershipReview.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

namespace qm {

class DialogRunner;

class frmDbNamesUpdate : public QDialog {
    Q_OBJECT
public:
    frmDbNamesUpdate(cResult& result, Membership& membership, Prompter& prompter, DialogRunner& dialogs,
                     QWidget* parent = nullptr);

    // Fills the grid; false when there is nothing to review.
    bool Initialise();
    MembershipReview& Review() { return review_; }
    // The menu for a grid row's player (0 or 1), its items set as they apply; the
    // program pops it up at the pointer.
    QMenu* MenuFor(int row, int player);
    // The grid column of a player's membership cell.
    int MembershipColumn(int player) const;

    QTableWidget* NonMemberGrid = nullptr;
    QLabel* lDuplicates = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QMenu* mnuFloater = nullptr;
    QAction* mnuShowAll = nullptr;
    QAction* mnuShowAllMembers = nullptr;
    QAction* mnuAccept = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuGuest = nullptr;
    QAction* mnuAcceptAll = nullptr;
    QAction* mnuAllNew = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void ShowRows();
    void ShowIdentity(int row, int player);
    void ShowRegular(int row);
    void ShowChecks();
    void ChooseFrom(bool allMembers);
    template <class F>
    void Command(F&& f);

    MembershipReview review_;
    Membership& membership_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    int menuRow_ = 0;
    int menuPlayer_ = 0;
};

}  // namespace qm
