#pragma once
// The names window: the competitors on the left, the current one's number and
// name boxes in the middle, the club's members and regular pairs in the picker on
// the right. Its state and commands are NamesEntry's; the window only shows them.
//
// Keys: typing in a name box selects the picker's first entry starting with the
// text, Down goes to the picker, Enter there takes its selection as a click does
// (and stores the competitor when that completes it), Enter in a name box stores.

#include "program/competition/NamesEntry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QWidget;

namespace qm {

class NamePicker;
class Prompter;

class GetNames : public QDialog {
    Q_OBJECT
public:
    GetNames(cResult& result, Membership& membership, Prompter& prompter, PlayerNamePushes& pushes,
             QWidget* parent = nullptr);

    void Initialise();
    bool SomeChanges() const { return state_.SomeChanges; }
    NamesEntry& State() { return state_; }

    QLineEdit* PairNo = nullptr;
    QLineEdit* Names = nullptr;
    QLineEdit* Player2Name = nullptr;
    QWidget* Player2Panel = nullptr;
    QListWidget* Involved = nullptr;
    QLabel* InvolvedCaption = nullptr;
    NamePicker* KnownList = nullptr;
    QLabel* KnownPrompt = nullptr;
    QTabBar* Letter = nullptr;
    QCheckBox* cbDuplicates = nullptr;
    QCheckBox* MakeRegular = nullptr;
    QLabel* lbRegular = nullptr;
    QComboBox* NameFormatOverride = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Delete = nullptr;
    QPushButton* MoveUp = nullptr;
    QPushButton* MoveDown = nullptr;
    QPushButton* Done = nullptr;
    QPushButton* Cancel = nullptr;
    QLabel* lDatabaseActive = nullptr;
    QLabel* PoleReminder = nullptr;
    QLabel* NamesCaption = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Connect();
    // Runs a command of the state, then shows what it left.
    template <class F>
    void Command(const QString& title, F&& f);
    void Show();
    void ShowList();
    // The list as wide as its lines, within reason.
    void FitListToLines();
    void ShowActiveBox();
    void FillKnownList();
    void SetBoxText(QLineEdit* box, const QString& text);
    void NameEdited(int box);
    void TakePickerSelection();

    NamesEntry state_;
    Prompter& prompter_;
    Membership& membership_;
    bool updating_ = false;
    int pickerGeneration_ = -1;
};

}  // namespace qm
