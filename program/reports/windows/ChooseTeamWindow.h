#pragma once
// "Select Team" / "Select Competitor": the director picks the teams or competitors
// whose pages are written and the folder they go into; for movement cards also the
// font size and how the cards are placed. The window shows a TeamChooser and closes
// on OK or Cancel; the caller reads the chooser.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm {

class TeamChooser;
struct UiContext;

class frmChooseTeam : public QDialog {
    Q_OBJECT
public:
    frmChooseTeam(TeamChooser& chooser, const UiContext& ui, QWidget* parent = nullptr);

    QListWidget* TeamList;
    QPushButton* SelectAll;
    QPushButton* SelectNone;
    QPushButton* OK;
    QPushButton* Cancel;
    QLineEdit* DestFolder;
    QPushButton* Browse;
    QComboBox* cbFontSize;
    QCheckBox* cbTwoPer;
    QCheckBox* cbTwoRows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chooser's selection and focus from the list, and the ticks.
    void ReadControls();
    void ShowSelection();
    // OK as the chooser allows, saying why while greyed.
    void ShowOk();
    void Guarded(const std::function<void()>& action);

    TeamChooser& chooser_;
    const UiContext& ui_;
};

}  // namespace qm
