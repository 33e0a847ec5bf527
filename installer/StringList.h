#pragma once
// StringList: the installer's ordered list of texts, with splitting and joining.

#include "stringlib/ZelString.h"

#include <vector>

namespace qm {

class StringList {
public:
    // Option bits of Split, SplitAtChar, SplitAny and Join.
    enum Option : unsigned {
        kKeepInnerEmpty = 1,  // Split: drop empty items only before the first and after the last;
                              // Join: keep the final separator
        kDropEmpty = 2,       // drop every empty item
        kLineEnds = 4,        // Split: CR LF and CR become LF first
        kTrimItems = 16       // Split: trim each item
    };

    void Add(const ZelString& text);
    int Count() const { return static_cast<int>(items_.size()); }
    // A copy; an empty text outside the list.
    ZelString GetAt(int index) const;
    void SetAt(int index, const ZelString& text);  // nothing outside the list
    void RemoveAt(int index);                      // nothing outside the list
    int IndexOf(const char* text, bool caseSensitive) const;
    void Clear() { items_.clear(); }
    void SetCaseSensitive(bool on);
    bool caseSensitive() const { return caseSensitive_; }

    void Split(const ZelString& text, const char* separator, unsigned options = 0, const char* quotes = nullptr);
    // options < 0: 5 when the character is LF, else 0.
    void SplitAtChar(const ZelString& text, char separator, int options = -1, const char* quotes = nullptr);
    // Any separator of the list (the first that matches at a position); bits 1 and 2 only.
    void SplitAny(const ZelString& text, const StringList& separators, unsigned options = 0,
                  const char* quotes = nullptr);
    ZelString Join(const char* separator, unsigned options = 0) const;
    int RemoveEmpty();

private:
    void splitWith(const ZelString& text, const std::vector<ZelString>& separators, unsigned options,
                   const char* quotes);

    std::vector<ZelString> items_;
    bool caseSensitive_ = true;
};

// The items joined with a one-character separator, empty items left out.
ZelString JoinFrom(const StringList& list, char separator);

}  // namespace qm
