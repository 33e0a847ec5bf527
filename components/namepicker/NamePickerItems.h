#pragma once
// The entries of the name picker and their sorted list. Texts are 8-bit (UTF-8)
// and sort with A-Z folded to lower case and every other byte by its unsigned
// value; equal texts keep the order in which they were added.

#include "stringlib/ZelString.h"

#include <QSize>

#include <memory>
#include <vector>

namespace qm {

struct NamePickerItem {
    ZelString text;      // display text and sort key
    int memberId = -1;   // the player's, or the first player's for a pair
    ZelString player1;   // empty for a single player
    int partnerId = -1;  // -1 for a single player
    ZelString player2;
    double parScore = 0;
    bool selected = false;
    bool retired = false;
    QSize extent;  // measured at each layout

    bool isPair() const { return partnerId != -1; }
};

// <0, 0 or >0 as a sorts before, with or after b.
int CompareNames(const char* a, const char* b);
// True when text begins with start, compared as in sorting.
bool NameStartsWith(const char* text, const char* start);

class NamePickerItemList {
public:
    int count() const { return static_cast<int>(items_.size()); }
    NamePickerItem* at(int index) const
    {
        return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
    }

    // Inserts before the first item whose text sorts after the new one; returns its index.
    int insert(std::unique_ptr<NamePickerItem> item);
    void clear() { items_.clear(); }

    // The selection operations clear the changed flag first and set it when any
    // item's selected flag changed.
    bool changed() const { return changed_; }
    void selectOnly(int index);          // an index naming no item clears the selection
    void selectRange(int from, int to);  // adds from..to, both included, in either order
    void addToSelection(int index);
    void keepFirstSelectedOnly();

    int firstSelected() const;  // -1 when none
    int selectCount() const;
    int selectedAt(int n) const;  // the n-th selected item (from 0), -1 when fewer

private:
    void setSelected(NamePickerItem& item, bool on);

    std::vector<std::unique_ptr<NamePickerItem>> items_;
    bool changed_ = false;
};

}  // namespace qm
