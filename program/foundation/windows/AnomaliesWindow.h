#pragma once
// The anomalies noted during scoring, gravest first and coloured by the gravest,
// with OK and Cancel.

#include "program/foundation/Anomalies.h"
#include "program/foundation/windows/TextListWindow.h"

class QPushButton;

namespace qm {

class DialogRunner;

// "Anomalies noted during scoring." over the program's anomalies list. OK clears
// the list's Cancelled flag and Cancel sets it; either closes the window, and so do
// Esc and the close box, as the buttons shown.
class AnomaliesWindow : public TextListWindow {
    Q_OBJECT
public:
    // Empties its list box whenever the list is cleared, for as long as it lives.
    explicit AnomaliesWindow(Anomalies& anomalies, QWidget* parent = nullptr);
    ~AnomaliesWindow() override;

    // Writes the items into the list and colours it by the gravest item.
    void MakeDisplayList();
    // Shows the window modally, with Cancel only while the list wants it.
    int ShowModal(DialogRunner& runner);

    QPushButton* cancelButton() const { return cancel_; }

    // Esc and the close box answer as the buttons on show: Cancel while it is shown,
    // else OK, the window's only answer.
    void reject() override;

private:
    Anomalies& anomalies_;
    QPushButton* cancel_;
};

}  // namespace qm
