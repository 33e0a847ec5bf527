#pragma once
// "Force Table Log Off": the owned tables of the current session, one row each
// (section, table, owner, players). The director picks a row and releases the table,
// discarding its players ("Logoff") or keeping them ("Replace Unit"); either closes the
// window.

#include "program/wireless/TableLogoff.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qm {

class Prompter;
class cCompetition;

class frmForceLogoff : public QDialog {
    Q_OBJECT
public:
    frmForceLogoff(TableLogoff& logoff, Prompter& prompter, QWidget* parent = nullptr);

    // Fills the grid with the owned tables of the session; hasTables: at least one.
    void Initialise(const cCompetition& competition, int session, bool& hasTables);

    // A press on grid row r (1 onwards; the headings are row 0): a table row becomes
    // the selected row; any other leaves the selection as it was.
    void PickRow(int row);
    // The selected grid row; 0 for none.
    int SelectedRow() const { return selectedRow_; }

    QTableWidget* fgLoggedOnTables;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* bOK;
    QPushButton* bReplace;
    QPushButton* bCancel;
    QPushButton* bHelp;

private:
    void LogOff(bool clear);
    void ShowHelp();

    TableLogoff& logoff_;
    Prompter& prompter_;
    std::vector<OwnedTable> tables_;  // by grid row from 1
    int selectedRow_ = 0;
};

}  // namespace qm
