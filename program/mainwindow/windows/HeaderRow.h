#pragma once
// The competition's row of controls above the panes: boards per set, the date with
// its weekday and day buttons, and the frame of the section selector and the
// number-of-boards list. It shows the main window's HeaderControls and hands every
// change and click to them; a failure is shown titled with the control.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class MainState;
class Prompter;

class HeaderRow : public QWidget {
    Q_OBJECT
public:
    HeaderRow(MainState& state, Prompter& prompter, QWidget* parent);

    // Shows the header's state again.
    void Sync();

    QWidget* BpsFrame;
    QLabel* bpsPrompt;
    QLineEdit* bps;
    QPushButton* bpsUp;
    QPushButton* bpsDown;
    QLabel* Label1;
    QLineEdit* CompetitionDate;
    QLabel* dow;
    QPushButton* Earlier;
    QPushButton* Later;
    QWidget* TotalBoardsFrame;
    QComboBox* WhichSection;
    QLabel* nmlPrompt;
    QComboBox* NoOfBoards;

signals:
    // A handler ran: the window shows its state again.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a handler guarded, then shows the state again.
    template <class F>
    void Handle(const QString& title, F&& body);
    // Empties the list for its new choices.
    void Refill(QComboBox& list);

    MainState& state_;
    Prompter& prompter_;
    bool filled_ = false;  // the lists hold their first choices
};

}  // namespace qm
