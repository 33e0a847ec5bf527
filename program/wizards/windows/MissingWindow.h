#pragma once
// The competitors missing from the current session's movements: the director types
// competitor numbers into a list (or, where only one may be missing, into the box
// alone) and OK stores the whole set in the competition. A set the movements refuse
// is shown under "Error in list" and the dialog stays open with the old marks kept.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace qm {

class cCompetition;
class cCompetitorID;
class Prompter;

class frmMissing : public QDialog {
    Q_OBJECT
public:
    // markChanged marks the results file changed since it was saved.
    frmMissing(cCompetition& competition, Prompter& prompter, std::function<void()> markChanged,
               QWidget* parent = nullptr);
    ~frmMissing() override;

    // Fills the dialog for the current session.
    void Initialise();

    // False only after OK stored a changed set.
    bool Cancelled = true;

    QLabel* Prompt;
    QLabel* FormatNote;
    QLineEdit* tbCompetitor;
    QWidget* ListFrame;
    QPushButton* Add;
    QPushButton* Remove;
    QPushButton* Clear;
    QListWidget* MissingList;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void ShowList(bool show);
    bool IsListed(const QString& text) const;
    void CompetitorChanged();
    void AddClicked();
    void OKClicked();
    // The competitor the box names, its text filtered as typed; none when it names none.
    std::optional<cCompetitorID> Typed() const;
    // Why the typed number is no competitor's; empty when it reads or nothing is typed.
    QString Refusal() const;

    cCompetition& competition_;
    Prompter& prompter_;
    std::function<void()> markChanged_;
    bool filtering_ = false;
    int limit_ = 1;
};

}  // namespace qm
