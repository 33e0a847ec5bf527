/*
 * Runs the master point part of the competition options by driving plug-in calculator objects
 * through calls by member name. BuildBodyList must come first, since it fills the list of bodies
 * and sets the default that Open falls back on; Open then picks the calculator for the event, and
 * its types, colours and settings are loaded from it in that order. Changed routes later edits of
 * the controls to the same loading steps or to the calculator. Choices stay in the members and the
 * calculators until Commit and Store put them into the event and the registry, or Cancel tells the
 * calculators to drop them.
 */
#include "program/mainwindow/MasterPointOptions.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/MasterPoints.h"
#include "program/files/EventModel.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"

#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace qm {

namespace {

QVariant Call(QObject* calculator, const char* member, const QVariantList& args = {})
{
    return CallByName(calculator, QLatin1String(member), args);
}

QString Text(QObject* calculator, const char* member, const QVariantList& args = {})
{
    return Call(calculator, member, args).toString();
}

// An answer that does not convert to a number gives 0, so a version read this way falls below
// every version test.
int Number(QObject* calculator, const char* member, const QVariantList& args = {})
{
    return Call(calculator, member, args).toInt();
}

cIntegerList ListFrom(const QString& text)
{
    cIntegerList list;
    list.SetTo(text);
    return list;
}

// One calculator setting as text. The type's first letter decides which control shows it, and
// possibleValues holds the choices separated by "|".
struct Setting {
    QString value, description, type, possibleValues;
};

// A calculator may answer with a map of the four parts or with the bare value. A bare value leaves
// the type empty, so ShowSettingRow shows it as text that cannot be edited.
Setting ReadSetting(QObject* calculator, int number)
{
    const QVariant answer = Call(calculator, "GetSetting", {number});
    if (answer.typeId() != QMetaType::QVariantMap)
        return {answer.toString(), QString(), QString(), QString()};
    const QVariantMap map = answer.toMap();
    return {map.value(QStringLiteral("Value")).toString(), map.value(QStringLiteral("Description")).toString(),
            map.value(QStringLiteral("SettingType")).toString(),
            map.value(QStringLiteral("PossibleValues")).toString()};
}

}  // namespace

// The calculators may be null: Count then answers 0 and Open settles on no calculator.
MasterPointOptions::MasterPointOptions(OptionControls& controls, bool& loading, Prompter& prompter,
                                       MasterPointHost* calculators)
    : controls_(controls), loading_(loading), prompter_(prompter), calculators_(calculators)
{}

int MasterPointOptions::Count() const
{
    return calculators_ ? calculators_->Count() : 0;
}

// Sets up the frame for none, one or several installed calculators. The list of bodies is filled
// and shown only when there is a choice to make; with one calculator its description goes into the
// frame's caption instead.
void MasterPointOptions::BuildBodyList()
{
    const int count = Count();
    OptionControl& frame = controls_[QStringLiteral("MPFrame")];
    OptionControl& bodies = controls_[QStringLiteral("cbGoverningBody")];
    OptionControl& caption = controls_[QStringLiteral("GoverningBodyCaption")];
    OptionControl& none = controls_[QStringLiteral("lbNoMpCalculators")];
    OptionControl& link = controls_[QStringLiteral("NotInList")];
    frame.caption.clear();
    none.visible = count == 0;
    link.visible = count > 0;
    caption.visible = bodies.visible = count > 1;
    if (count == 0) {
        // -1 tells Open that there is no calculator to fall back on.
        DefaultBodyIndex = -1;
        return;
    }
    // Calculators are numbered from 1. The first is the default unless the loop below finds one
    // whose acronym is EBU.
    DefaultBodyIndex = 1;
    if (count == 1) {
        frame.caption = Text(calculators_->Item(1), "Description") + QStringLiteral(" Master Points");
        link.caption = QStringLiteral(
            "For information on calculating Master Points for other national governing bodies, click "
            "here. ");
        return;
    }
    bodies.items.clear();
    bodies.itemData.clear();
    for (int i = 1; i <= count; ++i) {
        QObject* calculator = calculators_->Item(i);
        bodies.items << Text(calculator, "Description");
        // The item's data is the calculator's number, which GoverningBodyChosen passes to Item; 0
        // is left free to mean nothing chosen.
        bodies.itemData << i;
        if (Text(calculator, "Acronym").compare(QStringLiteral("EBU"), Qt::CaseInsensitive) == 0)
            DefaultBodyIndex = i;
    }
    link.caption =
        QStringLiteral("If your national governing body is not in this list, click here for more information.");
}

// Keeps a pointer to the event, which the loading steps below read, so the event must outlive the
// use of these options. The calculator of the event's governing body is preferred, then the
// default.
void MasterPointOptions::Open(EventModel& event)
{
    event_ = &event;
    int i = calculators_ ? calculators_->IndexOf(event.competition.GoverningBodyAcronym) : -1;
    if (i < 0)
        i = DefaultBodyIndex;
    // With fewer than two calculators the list of bodies was never filled, so the calculator is
    // taken directly, whatever body the event names.
    if (Count() < 2 || i < 1) {
        CurrentCalculator = DefaultBodyIndex >= 0 && calculators_ ? calculators_->Item(DefaultBodyIndex) : nullptr;
        LoadCalculatorTypes();
        return;
    }
    controls_.selectData(QStringLiteral("cbGoverningBody"), i);
    GoverningBodyChosen();
}

void MasterPointOptions::GoverningBodyChosen()
{
    // The calculator being left may hold edits not yet committed. It is remembered here, before
    // CurrentCalculator is replaced, so that Commit or Cancel still reaches it.
    if (CurrentCalculator && CalculatorSettingsCount > 0 && Call(CurrentCalculator, "SettingsChanged").toBool()) {
        const QString acronym = Text(CurrentCalculator, "Acronym");
        // Held once per acronym, so going back and forth between two bodies does not add the same
        // one again.
        const bool held =
            std::any_of(changed_.begin(), changed_.end(), [&](const auto& c) { return c.first == acronym; });
        if (!held)
            changed_.emplace_back(acronym, CurrentCalculator);
    }
    const int chosen = controls_.currentData(QStringLiteral("cbGoverningBody"), 0);
    if (loading_ || chosen < 1)
        return;
    CurrentCalculator = calculators_->Item(chosen);
    LoadCalculatorTypes();
}

// Refills everything that depends on the calculator: types, colours and the first page of
// settings. Without a calculator the type becomes 0, which also clears the colour and its sample.
void MasterPointOptions::LoadCalculatorTypes()
{
    OptionControl& types = controls_[QStringLiteral("cbMPType")];
    if (!CurrentCalculator) {
        controls_[QStringLiteral("GoverningBodyCaption")].visible = false;
        controls_[QStringLiteral("cbGoverningBody")].visible = false;
        CurrentMPType = 0;
        types.visible = false;
        controls_[QStringLiteral("MPCalculatorOptions")].visible = false;
        FillColoursForType();
        return;
    }
    cResult& result = event_->result;
    const int version = Number(CurrentCalculator, "InterfaceVersion");
    // Handed over before the types and settings are asked for, so that the calculator can answer
    // them with this event's options. Calculators below version 3 are not given the property.
    if (version >= 3)
        SetProperty(CurrentCalculator, QStringLiteral("EventSpecificOptions"), result.MPCalcOptionString);
    controls_[QStringLiteral("cbStratified")].visible = version >= 5;
    const cIntegerList list = ListFrom(Text(CurrentCalculator, "GetTypes"));
    // A calculator that cannot say how many settings it has is treated as having none, which hides
    // the settings frame.
    try {
        CalculatorSettingsCount = Number(CurrentCalculator, "SettingsCount");
    } catch (const Error&) {
        CalculatorSettingsCount = 0;
    }
    // Type 0 stands first and is not asked of the calculator, so it can be selected even when
    // GetTypes answers an empty list.
    types.items = QStringList{QStringLiteral("Do not calculate Master Points")};
    types.itemData = QList<int>{0};
    for (int p = 1; p <= list.Count(); ++p) {
        const int type = list.Item(p);
        types.items << Text(CurrentCalculator, "GetMPLevelDescription", {type});
        types.itemData << type;
    }
    types.visible = true;
    // The event's level is kept only if this calculator offers it. After a change to a body
    // without that level the choice falls back to 0, no master points.
    if (controls_.selectData(QStringLiteral("cbMPType"), result.MasterPointsLevel)) {
        CurrentMPType = result.MasterPointsLevel;
        FillColoursForType();
    } else {
        CurrentMPType = 0;
        controls_.selectData(QStringLiteral("cbMPType"), 0);
        FillColoursForType();
    }
    // Paging starts again, since a page reached in the previous calculator may lie beyond this
    // one's settings.
    FirstSettingShown = 1;
    ShowCalculatorSettings();
}

// Settles the colour for the current type. The list appears only when the type has two or more
// colours: a single one is taken without asking, and none gives 0, which hides the sample.
void MasterPointOptions::FillColoursForType()
{
    OptionControl& colours = controls_[QStringLiteral("cbMPColour")];
    colours.visible = false;
    if (CurrentMPType == 0) {
        CurrentMPColour = 0;
        ShowColourSample();
        return;
    }
    const cIntegerList list = ListFrom(Text(CurrentCalculator, "GetColoursForType", {CurrentMPType}));
    if (list.Count() <= 1) {
        CurrentMPColour = list.Count() == 1 ? list.Item(1) : 0;
        ShowColourSample();
        return;
    }
    colours.items.clear();
    colours.itemData.clear();
    for (int p = 1; p <= list.Count(); ++p) {
        colours.items << Text(CurrentCalculator, "ColourDescription", {list.Item(p)});
        colours.itemData << list.Item(p);
    }
    colours.visible = true;
    colours.current = -1;
    // The event's own colour when it is one of the level's; else the level's default.
    const cResult& result = event_->result;
    // The event's colour counts only while its own level is chosen; for another level the
    // calculator's default for that level is used.
    const bool own = CurrentMPType == result.MasterPointsLevel
                     && controls_.selectData(QStringLiteral("cbMPColour"), result.DefaultMasterPointsColour);
    if (own
        || controls_.selectData(QStringLiteral("cbMPColour"),
                                Number(CurrentCalculator, "DefaultColourForType", {CurrentMPType})))
        CurrentMPColour = controls_.currentData(QStringLiteral("cbMPColour"), CurrentMPColour);
    ShowColourSample();
}

void MasterPointOptions::ShowColourSample()
{
    OptionControl& sample = controls_[QStringLiteral("DisplayMPColour")];
    if (!CurrentCalculator || CurrentMPColour == 0) {
        sample.visible = false;
        return;
    }
    // The calculator's colour has red in the lowest byte, while backColour wants it in the highest
    // of the three. For example 0x00FFFF gives red 255, green 255 and blue 0, so backColour
    // becomes 0xFFFF00.
    const qint32 k = Number(CurrentCalculator, "GetMPTextColour", {CurrentMPColour});
    const int red = k & 0xFF, green = (k >> 8) & 0xFF, blue = (k >> 16) & 0xFF;
    sample.backColour = (red << 16) | (green << 8) | blue;
    // 382 is about half of the largest sum, 765. Pure red sums to 255 and gets white text; yellow
    // sums to 510 and does not.
    sample.whiteText = red + green + blue < 382;
    sample.caption = Text(CurrentCalculator, "ColourDescription", {CurrentMPColour}) + QStringLiteral(" Points");
    sample.visible = true;
}

// Shows four settings at a time from FirstSettingShown, reading each from the calculator again.
void MasterPointOptions::ShowCalculatorSettings()
{
    OptionControl& frame = controls_[QStringLiteral("MPCalculatorOptions")];
    if (CalculatorSettingsCount < 1) {
        frame.visible = false;
        return;
    }
    frame.visible = true;
    // The calculator is told the session's number of sections and the section filter before the
    // rows are read, as its settings may depend on them.
    try {
        const int session = event_->result.CurrentSession();
        SetProperty(CurrentCalculator, QStringLiteral("NumberOfSections"),
                    event_->competition.NumberOfSections(static_cast<qint16>(session)));
        SetProperty(CurrentCalculator, QStringLiteral("CurrentSection"), event_->result.SectionFilter);
    } catch (const Error&) {
        // A calculator that does not take them does without.
    }
    for (int r = 0; r < 4; ++r)
        ShowSettingRow(r, FirstSettingShown + r);
    OptionControl& previous = controls_[QStringLiteral("PreviousMPOptions")];
    OptionControl& more = controls_[QStringLiteral("MoreMPOptions")];
    previous.visible = more.visible = CalculatorSettingsCount >= 5;
    previous.enabled = FirstSettingShown >= 2;
    // With 6 settings the first page shows 1 to 4 and "more" is enabled because 5 <= 6. The second
    // starts at 5, where 9 <= 6 fails, so only "previous" is enabled.
    more.enabled = FirstSettingShown + 4 <= CalculatorSettingsCount;
}

// Each row has a prompt and three alternative controls, of which at most one is shown. Rows count
// from 0, settings from 1.
void MasterPointOptions::ShowSettingRow(int row, int setting)
{
    const QString r = QString::number(row);
    OptionControl& prompt = controls_[QStringLiteral("MPOptPrompt") + r];
    OptionControl& check = controls_[QStringLiteral("MpCheckOption") + r];
    OptionControl& choice = controls_[QStringLiteral("MpChoiceOption") + r];
    OptionControl& text = controls_[QStringLiteral("MpTextOption") + r];
    // Everything is hidden and reset first because the row is reused from page to page; a row past
    // the last setting stays empty.
    prompt.visible = check.visible = choice.visible = text.visible = false;
    NumericSetting[row] = false;
    text.numeric = false;
    text.refusal.clear();
    if (setting > CalculatorSettingsCount)
        return;
    const Setting s = ReadSetting(CurrentCalculator, setting);
    prompt.caption = s.description;
    prompt.visible = true;
    const QString kind = s.type.left(1).toUpper();
    text.enabled = true;
    // Text with a list of choices becomes a drop-down; text without one falls through to the text
    // box.
    if (kind == QLatin1String("S") && !s.possibleValues.trimmed().isEmpty()) {
        choice.items = s.possibleValues.split(QLatin1Char('|'));
        choice.itemData.clear();
        // The first choice is shown when none matches the value. Case is ignored: with "Low|High"
        // and the value "high", item 1 is selected.
        choice.current = 0;
        for (int i = 0; i < choice.items.size(); ++i) {
            choice.itemData << i;
            if (choice.items[i].compare(s.value, Qt::CaseInsensitive) == 0)
                choice.current = i;
        }
        choice.visible = true;
    } else if (kind == QLatin1String("B")) {
        check.checked = s.value.startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
        check.visible = true;
    } else {
        // Free text, a number, or a type this page does not know (shown, not edited).
        NumericSetting[row] = kind == QLatin1String("N");
        text.numeric = NumericSetting[row];
        text.text = s.value;
        text.enabled = kind == QLatin1String("S") || kind == QLatin1String("N");
        text.visible = true;
    }
}

// Handles a control the user has changed. Nothing is done while loading, when the controls change
// because they are being filled.
void MasterPointOptions::Changed(const QString& name)
{
    if (loading_)
        return;
    if (name == QLatin1String("cbGoverningBody")) {
        GoverningBodyChosen();
    } else if (name == QLatin1String("cbMPType")) {
        CurrentMPType = controls_.currentData(name, 0);
        FillColoursForType();
    } else if (name == QLatin1String("cbMPColour")) {
        CurrentMPColour = controls_.currentData(name, CurrentMPColour);
        ShowColourSample();
    } else if (name == QLatin1String("MoreMPOptions") || name == QLatin1String("PreviousMPOptions")) {
        // Pages move by four. Going back stops at 1, the first setting.
        FirstSettingShown =
            name == QLatin1String("MoreMPOptions") ? FirstSettingShown + 4 : std::max(1, FirstSettingShown - 4);
        ShowCalculatorSettings();
    } else if (name == QLatin1String("NotInList")) {
        ShowNotInList();
    } else {
        // The row is the last digit of the control's name: "MpTextOption2" is row 2.
        for (const char* row : {"MpCheckOption", "MpChoiceOption", "MpTextOption"})
            if (name.startsWith(QLatin1String(row)))
                SettingEdited(name.right(1).toInt(), name);
    }
}

// Passes one edited row to the calculator, which holds the new value until Commit or Cancel. On
// the page that starts at setting 5, row 2 is setting 7.
void MasterPointOptions::SettingEdited(int row, const QString& name)
{
    if (!CurrentCalculator)
        return;
    const int setting = FirstSettingShown + row;
    OptionControl& c = controls_[name];
    QString value;
    if (c.kind == OptionKind::kCheck) {
        value = c.checked ? QStringLiteral("True") : QStringLiteral("False");
    } else if (c.kind == OptionKind::kList) {
        if (c.current < 0)
            return;
        value = c.items[c.current];
    } else {
        // A number is passed on only when the whole text reads as one.
        value = c.text;
        if (NumericSetting[row]) {
            const Figure<int> number = ReadCount(c.text, 0, std::numeric_limits<int>::max());
            // The reason is stored whether or not the number was read, so a good entry replaces
            // the reason left by an earlier bad one. A bad entry leaves the calculator's value as
            // it was.
            c.refusal = number.reason;
            if (!number)
                return;
            value = c.text.trimmed();
        }
    }
    Call(CurrentCalculator, "SetSetting", {setting, value});
    // A setting may change the ones after it.
    if (setting < CalculatorSettingsCount)
        ShowCalculatorSettings();
}

// The wording follows the count, because with one calculator there is no list on the page to refer
// to.
void MasterPointOptions::ShowNotInList()
{
    const bool one = Count() == 1;
    const QString text =
        QStringLiteral(
            "Quillmark uses a system of plug-in modules for calculating Master Points for various national "
            "governing bodies.\n\n")
        + (one ? QStringLiteral("You currently only have one Master Points calculator installed.\n\nIf you wish to be "
                                "able to calculate Master Points for other national governing bodies")
               : QStringLiteral("The selection in the options window shows all the Master Points calculator modules "
                                "installed on your computer.\n\nIf your national governing body is not in this list"))
        + QStringLiteral(", please visit ") + kDownloadAddress
        + QStringLiteral(
            " for a list of the Master Points calculator modules available and instructions on how to "
            "download and install them.");
    prompter_.ask(QStringLiteral("Master Points Calculators"), text, MsgIcon::Information);
}

// Makes the edits final in the current calculator and in those left with changes.
void MasterPointOptions::Commit(cResult& result)
{
    if (CurrentCalculator) {
        Call(CurrentCalculator, "CommitSettings");
        // Read after the commit, so that the string saved with the event includes the edits just
        // committed.
        if (Number(CurrentCalculator, "InterfaceVersion") >= 3)
            result.MPCalcOptionString = Text(CurrentCalculator, "EventSpecificOptions");
    }
    for (const auto& [acronym, calculator] : changed_)
        Call(calculator, "CommitSettings");
    changed_.clear();
}

// The counterpart of Commit: the same calculators are told to drop their edits, and the event's
// option string is not touched.
void MasterPointOptions::Cancel()
{
    if (CurrentCalculator)
        Call(CurrentCalculator, "CancelSettings");
    for (const auto& [acronym, calculator] : changed_)
        Call(calculator, "CancelSettings");
    changed_.clear();
}

// Writes the chosen body, level and colour to the event and remembers the body in the registry.
// With no calculator the body is stored as EBU, with level and colour 0.
void MasterPointOptions::Store(cCompetition& competition, cResult& result, Registry& registry)
{
    const QString acronym = CurrentCalculator ? Text(CurrentCalculator, "Acronym") : QStringLiteral("EBU");
    competition.GoverningBodyAcronym = acronym;
    registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Governing Body"), acronym);
    const QString club = QStringLiteral("Software\\Vantrow\\Bridge\\ClubDatabase");
    // The club database's own setting is only filled in when blank, so a body already set there is
    // kept; the program's own value above is overwritten each time.
    if (registry.GetRegString(Hive::CurrentUser, club, QStringLiteral("Governing Body"), QString()).trimmed().isEmpty())
        registry.SetRegString(Hive::CurrentUser, club, QStringLiteral("Governing Body"), acronym);
    result.MasterPointsLevel = CurrentMPType;
    result.DefaultMasterPointsColour = CurrentMPColour;
    if (!CurrentCalculator)
        return;
    // The level and colour passed here were stored just above, so the calculator is told the new
    // selection. If the call fails the user gets a message, and what was stored in the event and
    // the registry stands.
    try {
        Call(CurrentCalculator, "SaveLastSelection",
             {result.GetMasterPointsCompetitionType(), result.MasterPointsLevel, result.DefaultMasterPointsColour});
    } catch (const Error&) {
        prompter_.ask(QStringLiteral("Master Point Calculator Error"),
                      QStringLiteral("Your Master Points calculator appears to be out of date.  Please replace with "
                                     "the latest version from the Quillmark web site"),
                      MsgIcon::Information);
    }
}

}  // namespace qm
