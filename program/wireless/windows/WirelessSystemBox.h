#pragma once
// The choice of wireless systems shared by the session's options and the resume: one of
// three systems and/or the app.

#include "program/wireless/WirelessOptions.h"

#include <QGroupBox>

class QCheckBox;
class QRadioButton;

namespace qm {
class Prompter;
}

namespace qm {

class WirelessSystemBox : public QGroupBox {
    Q_OBJECT
public:
    WirelessSystemBox(const QString& title, QWidget* parent = nullptr);

    // Selects the system and ticks the app as the choice stands.
    void Show(const WirelessSystemChoice& choice);
    // Reads the type's settings again and shows the choice they hold.
    WirelessSystemChoice Load(cCompTypeRegSettings& type);
    // Stores the choice shown.
    WirelessSystemChoice Apply(cCompTypeRegSettings& type, const Trace* trace) const;
    WirelessSystem Selected() const;
    // "You must select at least one wireless scoring system." when neither a system nor
    // the app is chosen (said to the director); else true.
    bool Check(Prompter& prompter) const;

    QRadioButton* oNoBridgemate;
    QRadioButton* oBridgemate1;
    QRadioButton* oBridgemate2;
    QCheckBox* oTrickpost;
};

}  // namespace qm
