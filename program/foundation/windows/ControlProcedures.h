#pragma once
// Procedures the windows share for their controls: text boxes, list and combo
// boxes, grids, the push-button check box whose caption names the state in force,
// and the contract box's editing keys.

#include <QPointer>
#include <QString>
#include <QtGlobal>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableView;
class QWidget;

namespace qm {

// Selects the whole text of a box.
void SelectAllText(QLineEdit* box);

// Appends an entry and sets its item data.
void AddListItem(QComboBox* list, const QString& text, qint32 itemData);
void AddListItem(QListWidget* list, const QString& text, qint32 itemData);
// Selects the first entry whose item data is value; false (selection untouched)
// when none has it.
bool SelectByItemData(QComboBox* list, qint32 value);
bool SelectByItemData(QListWidget* list, qint32 value);

// The control's width less a vertical scroll bar and 7 pixels.
int WidthInsideScrollbar(const QWidget* control);

// The first visible row whose bottom edge is at or below y (viewport pixels); -1
// when none is. The grid's current column becomes 0.
int GridRowAtY(QTableView* grid, int y);
// The first column whose right edge is at or right of x (viewport pixels), hidden
// columns included; -1 when none is. The first visible row becomes the current
// row; with no visible row the answer is 0.
int GridColAtX(QTableView* grid, int x);

// A checkable push button whose caption names the state in force.
class cGraphicalCheckbox {
public:
    void Initialise(QAbstractButton* box, const QString& uncheckedCaption, const QString& checkedCaption);
    // Sets the caption from the button's state; the window's click handler calls it.
    void Clicked();
    bool Value() const;
    void SetValue(bool value);

private:
    QPointer<QAbstractButton> box_;
    QString unchecked_;
    QString checked_;
};

}  // namespace qm
