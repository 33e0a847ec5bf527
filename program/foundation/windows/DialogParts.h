#pragma once
// Small builders for the common dialogs: a push button and a label with the object
// names the callers and tests find them by.

#include <QString>

class QAbstractItemView;
class QAction;
class QHeaderView;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QWidget;

namespace qm {

QPushButton* NamedButton(QWidget* parent, const QString& objectName, const QString& caption);
// A wrapped label keeps the height its text needs at the width it is given.
QLabel* NamedLabel(QWidget* parent, const QString& objectName, const QString& text, bool wrap = false);
// The same for a wrapped label built elsewhere.
void KeepWrappedHeight(QLabel& label);
// Enables the control, or greys it with whyNot as its tip: a greyed control says why.
void EnableOrSayWhy(QWidget& control, const QString& whyNot);
// The same for a menu item: the reason is its tip, shown by a menu with its tips
// visible as the main window's menus show theirs, and its status tip.
void EnableOrSayWhy(QAction& item, const QString& whyNot);
// Shift+F10 on the control opens its context menu, as the menu key does: the control
// is sent the keyboard's context-menu event at its current item.
void OpenMenuOnShiftF10(QWidget& control);
// How Tab treats a table of a dialog. A list (Once) is one stop: Tab and Shift+Tab
// leave it at once and the arrows move in it. An entry grid (EachCell) takes Tab and
// Shift+Tab from cell to cell and leaves after its last cell (before its first);
// Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell, and Space on a cell does what a
// click on it does. Every table a dialog shows is given one of the two.
enum class TabStops { Once, EachCell };
void SetTabStops(QTableView& table, TabStops stops);
// Widens each column narrower than its caption needs (a stretching one takes what
// is left): a column set from a width in twips is too narrow in a larger font.
void WidenToCaptions(QHeaderView& header);
// Fits a list's or table's columns to the cells it holds now, where the program fills
// it: a column of its own width widens to its widest cell (and caption); the cells of
// a column that stretches to the list's width wrap between words, each row as high as
// its cells need, so a long name shows whole in a narrow window.
void WidenToCells(QAbstractItemView& view);
// Widens a box to show the whole of the text the program put in it (a folder, a name
// read from the settings), up to half its screen. It never narrows, and is called
// where the program sets the text, not as it is typed: the controls beside it stay
// where they are while the director types.
void WidenToText(QLineEdit& box);
// Makes a vertical scroller count upwards: the highest value at the top, and the up
// arrow, the up key and a click above the thumb raise the value.
void CountUpwards(QScrollBar& bar);

}  // namespace qm
