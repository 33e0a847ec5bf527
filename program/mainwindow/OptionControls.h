#pragma once
// The controls of the competition options dialog as its state keeps them: each by its
// name, with the page and frame it sits in, its caption and what it shows. The
// dialog's window builds one widget for each and shows what the table holds; the
// state's rules change only the table.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

enum class OptionKind {
    kFrame,   // a captioned frame holding the controls that name it
    kLabel,   // text only
    kCheck,   // a check box
    kOption,  // an option button: one of its group is chosen
    kToggle,  // a two-state button captioned by its state
    kSpin,    // a number between minimum and maximum
    kText,    // a one-line text box
    kButton,  // a command button
    kList,    // a drop-down list with item data
};

struct OptionControl {
    QString name;
    OptionKind kind = OptionKind::kLabel;
    int page = 1;   // 1 to 9
    QString frame;  // the frame it sits in; empty: the page itself
    QString caption;
    QString group;  // option buttons: the buttons of one choice
    bool visible = true;
    bool enabled = true;
    bool checked = false;  // check boxes, option buttons, toggles
    int value = 0;         // spinners
    int minimum = 0;
    int maximum = 0;
    QString text;          // text boxes
    bool numeric = false;  // text boxes: takes a whole number
    QString refusal;       // text boxes: why the text typed is not taken; empty when it is
    QStringList items;
    QList<int> itemData;
    int current = -1;               // lists: the chosen entry, -1 none
    QString onCaption, offCaption;  // toggles
    qint32 backColour = -1;         // labels: a sample colour as 0xRRGGBB; -1 none
    bool whiteText = false;         // the sample's text is white (else black)
};

class OptionControls {
public:
    std::vector<OptionControl>& all() { return controls_; }
    const std::vector<OptionControl>& all() const { return controls_; }
    OptionControl& add(OptionControl control);
    // The control of that name; raises subscript out of range for an unknown one.
    OptionControl& operator[](const QString& name);
    const OptionControl& operator[](const QString& name) const;
    // Chooses one option button and clears the others of its group.
    void choose(const QString& name);
    // The chosen button of a group, or "" when none is.
    QString chosen(const QString& group) const;
    // The list's item data of the chosen entry, or fallback when none is chosen.
    int currentData(const QString& name, int fallback) const;
    // Chooses the entry holding the data; false (nothing chosen) when none holds it.
    bool selectData(const QString& name, int data);

private:
    std::vector<OptionControl> controls_;
};

}  // namespace qm
