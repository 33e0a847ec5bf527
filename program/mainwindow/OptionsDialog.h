#pragma once
// The competition options dialog as the options command opens it (Competition,
// Scoring and Tools > "&Options"): it is filled from the event and the settings,
// shown modally over the main window, and stores what the director confirmed.
// The program's is in program/mainwindow/windows; tests use a fake.

namespace qm {

class CompetitionOptionsDialog {
public:
    virtual ~CompetitionOptionsDialog() = default;
    // Fills and shows the dialog; false when the director cancelled (nothing stored).
    virtual bool Run() = 0;
};

}  // namespace qm
