/*
 * Splits text into an ordered list of items, edits the list and joins it back into one text.
 * Split, SplitAtChar and SplitAny only prepare the text, the separators and the option bits;
 * splitWith does the cutting and replaces the previous items. The list's case setting is stamped
 * on each item as it enters, and it also decides how separators are matched, so set it before
 * splitting.
 */
#include "installer/StringList.h"

#include <cstring>
#include <strings.h>

namespace qm {

void StringList::Add(const ZelString& text)
{
    items_.push_back(text);
    items_.back().setCaseSensitive(caseSensitive_);
}

ZelString StringList::GetAt(int index) const
{
    if (index < 0 || index >= Count())
        return ZelString();
    return items_[static_cast<std::size_t>(index)];
}

void StringList::SetAt(int index, const ZelString& text)
{
    if (index < 0 || index >= Count())
        return;
    ZelString& item = items_[static_cast<std::size_t>(index)];
    // The assignment comes first, so the list's case setting wins over whatever came with the
    // text.
    item = text;
    item.setCaseSensitive(caseSensitive_);
}

void StringList::RemoveAt(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

// The parameter alone decides how case is treated; the list's own setting plays no part. Gives the
// first match, or -1.
int StringList::IndexOf(const char* text, bool caseSensitive) const
{
    for (int i = 0; i < Count(); ++i) {
        const char* item = items_[static_cast<std::size_t>(i)].Text();
        if (caseSensitive ? std::strcmp(item, text) == 0 : strcasecmp(item, text) == 0)
            return i;
    }
    return -1;
}

void StringList::SetCaseSensitive(bool on)
{
    caseSensitive_ = on;
    for (ZelString& item : items_)
        item.setCaseSensitive(on);
}

void StringList::Split(const ZelString& text, const char* separator, unsigned options, const char* quotes)
{
    std::vector<ZelString> separators;
    // A null or empty separator leaves the vector empty, and splitWith then makes the whole text
    // one item.
    if (separator && *separator)
        separators.emplace_back(separator);
    ZelString source(text);
    if (options & kLineEnds) {
        source.Replace("\r\n", "\n");
        source.ReplaceChar('\r', '\n');
    }
    splitWith(source, separators, options, quotes);
}

void StringList::SplitAtChar(const ZelString& text, char separator, int options, const char* quotes)
{
    const char separatorText[2] = {separator, '\0'};
    // A negative value picks the defaults: 5 is kKeepInnerEmpty with kLineEnds, so text split at
    // LF also accepts CR LF and CR.
    const unsigned bits = options >= 0 ? static_cast<unsigned>(options) : (separator == '\n' ? 5u : 0u);
    Split(text, separatorText, bits, quotes);
}

void StringList::SplitAny(const ZelString& text, const StringList& separators, unsigned options, const char* quotes)
{
    // The separators are copied before splitWith clears the items, so a list can be split by its
    // own items. Empty ones would match without advancing and are left out.
    std::vector<ZelString> list;
    for (int i = 0; i < separators.Count(); ++i) {
        if (!separators.GetAt(i).IsEmpty())
            list.push_back(separators.GetAt(i));
    }
    splitWith(text, list, options & (kKeepInnerEmpty | kDropEmpty), quotes);
}

void StringList::splitWith(const ZelString& text, const std::vector<ZelString>& separators, unsigned options,
                           const char* quotes)
{
    Clear();
    std::vector<ZelString> raw;
    const char* s = text.Text();
    const std::size_t length = std::strlen(s);
    if (separators.empty()) {
        raw.emplace_back(s);
    } else {
        std::size_t start = 0;
        char openQuote = 0;
        for (std::size_t i = 0; i < length;) {
            const char c = s[i];
            // Inside quotes separators are plain text until the same quote character returns; an
            // unclosed quote runs to the end. The quote characters stay in the item.
            if (openQuote) {
                openQuote = c == openQuote ? 0 : openQuote;
                ++i;
                continue;
            }
            if (quotes && c != '\0' && std::strchr(quotes, c)) {
                openQuote = c;
                ++i;
                continue;
            }
            std::size_t matched = 0;
            // The first match in list order wins, not the longest: with "-" before "--", the text
            // "a--b" gives "a", "" and "b".
            for (const ZelString& separator : separators) {
                const std::size_t n = separator.Length();
                const int differs =
                    caseSensitive_ ? std::strncmp(s + i, separator.Text(), n) : strncasecmp(s + i, separator.Text(), n);
                if (n <= length - i && differs == 0) {
                    matched = n;
                    break;
                }
            }
            if (matched == 0) {
                ++i;
                continue;
            }
            raw.emplace_back(text.Mid(start, static_cast<int>(i - start)));
            i += matched;
            start = i;
        }
        // A separator at the very end adds no empty item: "a,b," gives "a" and "b", while ",a"
        // gives "" and "a".
        if (start < length)
            raw.emplace_back(text.Mid(start));
    }
    // Trimming comes before the empty items are sought, so an item that trimming empties is
    // dropped like any other.
    if (options & kTrimItems) {
        for (ZelString& item : raw)
            item.Trim();
    }
    std::size_t first = 0, last = raw.size();
    // Narrows the range from both ends: "", "a", "", "b", "" keeps "a", "", "b". If all items are
    // empty, first meets last and nothing is added.
    if (options & kKeepInnerEmpty) {
        while (first < last && raw[first].IsEmpty())
            ++first;
        while (last > first && raw[last - 1].IsEmpty())
            --last;
    }
    for (std::size_t i = first; i < last; ++i) {
        if (!(options & kDropEmpty) || !raw[i].IsEmpty())
            Add(raw[i]);
    }
}

ZelString StringList::Join(const char* separator, unsigned options) const
{
    ZelString joined;
    bool any = false;
    for (const ZelString& item : items_) {
        if ((options & kDropEmpty) && item.IsEmpty())
            continue;
        joined.AppendString(item);
        joined.Append(separator);
        any = true;
    }
    // Each item was added with a separator behind it, so the last one is cut off here. With no
    // item joined there is nothing to cut.
    if (any && !(options & kKeepInnerEmpty))
        joined.DropRight(static_cast<int>(std::strlen(separator)));
    joined.setCaseSensitive(caseSensitive_);
    return joined;
}

int StringList::RemoveEmpty()
{
    const std::size_t before = items_.size();
    std::erase_if(items_, [](const ZelString& item) { return item.IsEmpty(); });
    return static_cast<int>(before - items_.size());
}

ZelString JoinFrom(const StringList& list, char separator)
{
    const char separatorText[2] = {separator, '\0'};
    return list.Join(separatorText, StringList::kDropEmpty);
}

}  // namespace qm
