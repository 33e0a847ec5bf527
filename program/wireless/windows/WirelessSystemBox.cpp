/*
 * Offers one of three system settings plus an independent app tick, and moves that choice to and
 * from the competition type's settings. Load reads the settings and shows them; Check should pass
 * before Apply stores what is shown. The buttons themselves hold the state, so Selected and Apply
 * see the director's latest clicks.
 */
#include "program/wireless/windows/WirelessSystemBox.h"

#include "platform/Interaction.h"
#include "program/foundation/TypeOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

// The radio buttons exclude one another because they share this box as parent. The tick box stands
// outside that rule and combines with any of them.
WirelessSystemBox::WirelessSystemBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    oNoBridgemate = new QRadioButton(QStringLiteral("Not using special hardware"), this);
    oBridgemate1 = new QRadioButton(QStringLiteral("Bridgemate 1"), this);
    oBridgemate2 = new QRadioButton(QStringLiteral("Bridgemate 2 or compatible system (eg. Bridgepad)"), this);
    oTrickpost = new QCheckBox(QStringLiteral("Vantrow's Android Trickpost app"), this);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{oNoBridgemate, oBridgemate1, oBridgemate2})
        layout->addWidget(w);
    layout->addWidget(new QLabel(QStringLiteral("And/or"), this));
    layout->addWidget(oTrickpost);
}

void WirelessSystemBox::Show(const WirelessSystemChoice& choice)
{
    switch (choice.System()) {
    case WirelessSystem::kBridgemate2:
        oBridgemate2->setChecked(true);
        break;
    case WirelessSystem::kNone:
        oNoBridgemate->setChecked(true);
        break;
    case WirelessSystem::kBridgemate1:
        oBridgemate1->setChecked(true);
        break;
    }
    oTrickpost->setChecked(choice.UseAndroidTrickpost);
}

// The options are refreshed before they are read, so the box shows the stored values rather than
// those type held earlier.
WirelessSystemChoice WirelessSystemBox::Load(cCompTypeRegSettings& type)
{
    type.RefreshExtendedOptions();
    const WirelessSystemChoice choice = WirelessSystemChoice::Read(type);
    Show(choice);
    return choice;
}

WirelessSystemChoice WirelessSystemBox::Apply(cCompTypeRegSettings& type, const Trace* trace) const
{
    return WirelessSystemChoice::Apply(type, Selected(), oTrickpost->isChecked(), trace);
}

// No radio button checked gives the same answer as the first one: kNone.
WirelessSystem WirelessSystemBox::Selected() const
{
    if (oBridgemate2->isChecked())
        return WirelessSystem::kBridgemate2;
    return oBridgemate1->isChecked() ? WirelessSystem::kBridgemate1 : WirelessSystem::kNone;
}

// The app alone is enough: kNone with the app ticked passes, and kNone without it prompts and
// returns false.
bool WirelessSystemBox::Check(Prompter& prompter) const
{
    if (Selected() != WirelessSystem::kNone || oTrickpost->isChecked())
        return true;
    prompter.ask(QStringLiteral("Wireless system not selected"),
                 QStringLiteral("You must select at least one wireless scoring system."), MsgIcon::Exclamation);
    return false;
}

}  // namespace qm
