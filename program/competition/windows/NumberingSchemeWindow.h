#pragma once
// "Select Competitor Numbering Scheme": the director chooses numbers unique across
// the sections or a section letter with numbers restarting in each section. The
// caller runs Initialise, shows the window modally and reads Cancelled and
// ChoseUnique; OK remembers the choice for next time.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

class CompetitionView;
class Registry;

class frmNumberingScheme : public QDialog {
    Q_OBJECT
public:
    frmNumberingScheme(const CompetitionView& competition, const Registry& registry, QWidget* parent = nullptr);

    // True from Initialise until OK.
    bool Cancelled = true;
    // The choice made with OK: unique numbers across sections.
    bool ChoseUnique = true;

    // Texts for the competition's numbering of the two directions, and the
    // remembered choice selected.
    void Initialise();

    QRadioButton* oUnique;
    QLabel* UniqueEx;
    QRadioButton* oNonUnique;
    QLabel* NonUniqueEx;
    QLabel* NUfurther;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void OKClicked();

    const CompetitionView& competition_;
    const Registry& registry_;
};

}  // namespace qm
