/*
 * Keeps the picker's entries sorted by name and tracks which are selected. Insertion and prefix
 * tests share one byte folding, so a search by opening letters agrees with the order shown. Each
 * selection operation resets the changed flag before it starts, so the flag must be read before
 * the next operation is called.
 */
#include "components/namepicker/NamePickerItems.h"

#include <algorithm>

namespace qm {

namespace {

// Only A-Z are folded, so the order does not depend on the locale. Going through unsigned char
// puts UTF-8 bytes of 0x80 and above after all ASCII.
unsigned char SortKey(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

int CompareNames(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char ka = SortKey(*a);
        const unsigned char kb = SortKey(*b);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        // Equal keys that are both 0 mean both texts ended together. A shorter text has already
        // sorted first, as its 0 is below any other byte: "Ann" comes before "Anna".
        if (ka == 0)
            return 0;
    }
}

bool NameStartsWith(const char* text, const char* start)
{
    for (; *start; ++text, ++start) {
        // When text is the shorter, its closing 0 differs from the byte in start and ends the loop
        // before anything past it is read. An empty start matches every text.
        if (SortKey(*text) != SortKey(*start))
            return false;
    }
    return true;
}

int NamePickerItemList::insert(std::unique_ptr<NamePickerItem> item)
{
    // The list is sorted, so the first item that sorts after the new one is found
    // by bisection; adding in name order appends at the end.
    const char* text = item->text.Text();
    // The upper bound lies after all equal names, which keeps those in order of adding. Adding
    // "bob" to "Ann", "Bob", "Carl" gives index 2.
    const auto place = std::upper_bound(
        items_.begin(), items_.end(), text,
        [](const char* t, const std::unique_ptr<NamePickerItem>& i) { return CompareNames(t, i->text.Text()) < 0; });
    const auto index = place - items_.begin();
    items_.insert(place, std::move(item));
    return static_cast<int>(index);
}

void NamePickerItemList::setSelected(NamePickerItem& item, bool on)
{
    // The flag records real changes only, so selecting what is already selected leaves changed()
    // false.
    if (item.selected != on) {
        item.selected = on;
        changed_ = true;
    }
}

void NamePickerItemList::selectOnly(int index)
{
    changed_ = false;
    for (int i = 0; i < count(); ++i)
        setSelected(*items_[static_cast<std::size_t>(i)], i == index);
}

void NamePickerItemList::selectRange(int from, int to)
{
    changed_ = false;
    if (from > to)
        std::swap(from, to);
    // Both ends are clipped to the list: with 4 entries, a range from 6 to -1 selects 0 to 3.
    // Entries outside the range keep their state.
    for (int i = std::max(from, 0); i <= to && i < count(); ++i)
        setSelected(*items_[static_cast<std::size_t>(i)], true);
}

void NamePickerItemList::addToSelection(int index)
{
    changed_ = false;
    if (NamePickerItem* item = at(index))
        setSelected(*item, true);
}

void NamePickerItemList::keepFirstSelectedOnly()
{
    changed_ = false;
    bool first = true;
    for (auto& item : items_) {
        if (item->selected) {
            if (!first)
                setSelected(*item, false);
            first = false;
        }
    }
}

int NamePickerItemList::firstSelected() const
{
    return selectedAt(0);
}

int NamePickerItemList::selectCount() const
{
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->selected; }));
}

int NamePickerItemList::selectedAt(int n) const
{
    if (n < 0)
        return -1;
    for (int i = 0; i < count(); ++i) {
        // n counts down only at selected entries, because && skips the decrement for others. With
        // 1, 4 and 7 selected, n = 2 passes 1 and 4 and returns 7.
        if (items_[static_cast<std::size_t>(i)]->selected && n-- == 0)
            return i;
    }
    return -1;
}

}  // namespace qm
