#pragma once
// "Strata": every known player of the event with a stratum, chosen from a list
// shown over the row's stratum cell. A player without a valid stratum is given the
// default one as soon as the list is filled; OK stores the rows.

#include "program/competition/StrataInfo.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qm {

class cResult;

class frmStrata : public QDialog {
    Q_OBJECT
public:
    explicit frmStrata(cResult& results, QWidget* parent = nullptr);

    // Fills the picker and the list; false when no player is listed.
    bool Initialise();
    // Rebuilds the list; true when at least one competitor is listed.
    bool RefreshList();
    bool SomeKnownPlayers = false;

    QTableWidget* StratumList = nullptr;
    QComboBox* cbInputBox = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width the list leaves the names beside its narrow columns.
    int RestForNames() const;
    void Arrange();
    void PlacePicker(bool selectStratum);
    void CellChanged(int row, int column);
    void Picked(int index);
    void Store();
    CompetitorPtr CompetitorOfRow(int row) const;

    cResult& results_;
    cStrataInfo strata_;
    std::vector<CompetitorPtr> listed_;
    int pickerRow_ = -1;
    bool busy_ = false;
};

}  // namespace qm
