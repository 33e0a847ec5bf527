#pragma once
// Seeded sequences of what a director presses in a window, for the tests that hold a
// window to a model: a step (a key or click, with the row or item it goes to and the
// text it types), a sequence written out so that a failure can be kept as a fixed case,
// and the shortest sequence found that still fails.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace qm {

template <class Key>
struct KeyStep {
    KeyStep(Key k, int i = -1, QString t = {}) : key(k), index(i), text(std::move(t)) {}
    Key key;
    int index;     // the row or item it goes to; -1 none
    QString text;  // the text it types
};

// names: each key's name, in the order of the enumeration.
template <class Key, size_t N>
std::string DescribeKeySteps(const std::vector<KeyStep<Key>>& steps, const char* const (&names)[N])
{
    std::string out;
    for (const KeyStep<Key>& s : steps) {
        out += names[static_cast<size_t>(s.key)];
        if (s.index >= 0)
            out += ' ' + std::to_string(s.index);
        if (!s.text.isEmpty())
            out += " \"" + s.text.toStdString() + '"';
        out += "; ";
    }
    return out;
}

// The shortest sequence of steps found that still fails: chunks of steps left out while
// the failure stays, halving the chunks down to single steps, within a number of tries.
// fails(steps): the sequence replayed from the start still fails.
template <class Step, class Fails>
std::vector<Step> ShrinkSteps(std::vector<Step> steps, int tries, Fails&& fails)
{
    for (size_t chunk = std::max<size_t>(steps.size() / 2, 1); tries > 0; chunk /= 2) {
        for (size_t at = 0; at + chunk <= steps.size() && tries > 0;) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                        fewer.begin() + static_cast<std::ptrdiff_t>(at + chunk));
            --tries;
            if (fails(fewer))
                steps = std::move(fewer);
            else
                at += chunk;
        }
        if (chunk == 1)
            break;
    }
    return steps;
}

}  // namespace qm
