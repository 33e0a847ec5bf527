#pragma once
// The Master Points page of the competition options dialog: which calculator
// (governing body) the competition uses, the event's master-point type and colour,
// and the calculator's own settings, four rows at a time. Calculators are reached
// through the host and called by member name; a calculator's GetSetting may answer a
// map of "Value", "Description", "SettingType" and "PossibleValues", or the value alone.

#include "program/mainwindow/OptionControls.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

class QObject;

namespace qm {

class EventModel;
class MasterPointHost;
class Prompter;
class Registry;
class cCompetition;
class cResult;

class MasterPointOptions {
public:
    MasterPointOptions(OptionControls& controls, bool& loading, Prompter& prompter, MasterPointHost* calculators);

    QObject* CurrentCalculator = nullptr;
    int DefaultBodyIndex = -1;  // 1-based position of the default calculator; -1 none
    int CurrentMPType = 0;
    int CurrentMPColour = 0;
    int CalculatorSettingsCount = 0;
    int FirstSettingShown = 1;
    std::array<bool, 4> NumericSetting{};

    // Once: the governing bodies the calculators serve.
    void BuildBodyList();
    // When the dialog opens: the competition's calculator, its types and settings.
    void Open(EventModel& event);
    // A control of the page changed by the director (others are passed over).
    void Changed(const QString& name);
    // OK: every calculator's changed settings are kept; the event's option string
    // is the current calculator's.
    void Commit(cResult& result);
    // OK: the governing body, the level and colour, and the calculator's last choice.
    void Store(cCompetition& competition, cResult& result, Registry& registry);
    // Cancel: every calculator's changed settings are dropped.
    void Cancel();
    // Calculators whose settings changed and were then left for another.
    int ChangedCount() const { return static_cast<int>(changed_.size()); }

private:
    OptionControls& controls_;
    bool& loading_;
    Prompter& prompter_;
    MasterPointHost* calculators_;
    EventModel* event_ = nullptr;
    std::vector<std::pair<QString, QObject*>> changed_;

    int Count() const;
    void GoverningBodyChosen();
    void LoadCalculatorTypes();
    void FillColoursForType();
    void ShowColourSample();
    void ShowCalculatorSettings();
    void ShowSettingRow(int row, int setting);
    void SettingEdited(int row, const QString& name);
    void ShowNotInList();
};

}  // namespace qm
