#pragma once
// "Check competitor mapping": the director reviews a competitor map before the
// results are renumbered. Each row is one old competitor, North-South first and
// then East-West, by number: its names, what it was ("Was") and what it will be
// ("Now"). A "Now" cell can be typed over; Reset, Clear All and No Change set every
// row at once. A row without a new competitor is pink: its results will be deleted.
// OK writes every row's choice into the map.
//
// Each row keeps the identity chosen for it (the map's, the old one, or the old
// competitor's section and direction with the typed number); the cells only show
// it. So a typed number in a lettered or two-winner competition maps where the
// director meant, and no cell text is parsed back.

#include "program/competition/CompetitorID.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qm {

class Clock;
class Prompter;
class cCompetition;
class cCompetitorMap;
class cResult;

class frmCheckMapping : public QDialog {
    Q_OBJECT
public:
    // Failures of its commands are shown through the prompter.
    frmCheckMapping(const cCompetition& competition, const cResult& results, const Clock& clock, Prompter& prompter,
                    QWidget* parent = nullptr);
    ~frmCheckMapping() override;

    // Fills the window for the map (the caller's, which OK changes); does not show it.
    void Initialise(cCompetitorMap& map, int section);

    // What a left click on grid row r does (row 0 is the header; rows run from 1).
    void ClickRow(int row);
    // Ends the edit in progress, if any, keeping what was typed.
    // Takes the number typed for the row being edited; false, with the box left pink on
    // its row, when the text reads as no number of the row's section.
    bool CommitEdit();
    // The grid row being edited; 0 when none.
    int EditRow() const { return editRow_; }
    // The rows' old competitors, in grid order from row 1.
    const std::vector<cCompetitorID>& OldIDs() const { return oldIDs_; }

    QTableWidget* MapGrid;
    QLineEdit* InputBox;
    QLabel* Warning;
    QPushButton* NoChange;
    QPushButton* ClearAll;
    QPushButton* Reset;
    QPushButton* OK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ResetClicked();
    void ClearAllClicked();
    void NoChangeClicked();
    void OKClicked();
    std::optional<int> ReadTypedNumber(QString& refusal) const;
    void HideEditBox();
    // The edit box changed: OK is greyed with the reason while its number does not read.
    void EditChanged();
    void ColourRows();
    void SetRow(int row, const std::optional<cCompetitorID>& chosen, const QString& text);
    QString NowText(int row) const;
    void SizeColumns();

    const cCompetition& competition_;
    const cResult& results_;
    const Clock& clock_;
    Prompter& prompter_;
    cCompetitorMap* map_ = nullptr;
    std::vector<cCompetitorID> oldIDs_;
    std::vector<std::optional<cCompetitorID>> chosen_;  // by row from 1 (element 0 unused)
    int maxNumber_ = 999;
    int entrySections_ = 0;
    int entrySection_ = 0;
    bool busy_ = false;
    int editRow_ = 0;
    qint64 clickGuard_ = 0;
};

}  // namespace qm
