/*
 * Keeps the dialog's controls in one vector and finds each by a linear search on its name. The
 * const operator[] does the lookup for the other one and for choose, currentData and selectData,
 * so an unknown name raises in all of them before anything changes.
 */
#include "program/mainwindow/OptionControls.h"

#include "platform/Error.h"

#include <algorithm>
#include <utility>

namespace qm {

OptionControl& OptionControls::add(OptionControl control)
{
    controls_.push_back(std::move(control));
    // The reference points into the vector, so a later add may leave it dangling.
    return controls_.back();
}

OptionControl& OptionControls::operator[](const QString& name)
{
    return const_cast<OptionControl&>(std::as_const(*this)[name]);
}

const OptionControl& OptionControls::operator[](const QString& name) const
{
    auto it = std::find_if(controls_.begin(), controls_.end(), [&](const OptionControl& c) { return c.name == name; });
    if (it == controls_.end())
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("frmCompetitionOptions"));
    return *it;
}

void OptionControls::choose(const QString& name)
{
    const QString group = (*this)[name].group;
    for (OptionControl& c : controls_)
        if (c.kind == OptionKind::kOption && c.group == group)
            c.checked = c.name == name;
}

QString OptionControls::chosen(const QString& group) const
{
    for (const OptionControl& c : controls_)
        if (c.kind == OptionKind::kOption && c.group == group && c.checked)
            return c.name;
    return QString();
}

int OptionControls::currentData(const QString& name, int fallback) const
{
    const OptionControl& c = (*this)[name];
    // Also catches an entry that has text but no item data.
    if (c.current < 0 || c.current >= c.itemData.size())
        return fallback;
    return c.itemData[c.current];
}

bool OptionControls::selectData(const QString& name, int data)
{
    OptionControl& c = (*this)[name];
    // The first match wins: with data 10, 20, 20, asking for 20 makes entry 1 current.
    const int at = static_cast<int>(c.itemData.indexOf(data));
    if (at < 0)
        return false;
    c.current = at;
    return true;
}

}  // namespace qm
