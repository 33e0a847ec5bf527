#pragma once
// The director's adjustment windows: "Director Awards and Adjustments" lists every
// adjustment in its wording with New, Edit and Delete, and "Director Adjustment"
// edits one (or makes one) with a live preview of its wording, or deletes every
// result of a competitor. Every change marks the results changed and rescores.

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qm {

class cAdjustments;
class cCompetitor;
class cResult;
class DialogRunner;
class Prompter;
class MainWindowHooks;
struct ScoringEnv;

// What both windows work with. All are required but hooks.
struct AdjustmentWindowContext {
    cAdjustments* list = nullptr;
    cResult* results = nullptr;
    const ScoringEnv* env = nullptr;  // the boards, for the partner on a board
    Prompter* prompter = nullptr;
    DialogRunner* dialogs = nullptr;
    MainWindowHooks* hooks = nullptr;  // the changed flags
    std::function<void()> scoreUp;     // the main window's score-up command
};

class EditAdjustWindow : public QDialog {
    Q_OBJECT
public:
    EditAdjustWindow(const AdjustmentWindowContext& context, QWidget* parent = nullptr);
    ~EditAdjustWindow() override;

    // Prepares the window for the adjustment at position, or for a new one (-1).
    void Initialise(int position);

    QLabel* PlayerOrPairPrompt;
    QLineEdit* Pno;
    QLabel* PlayerNames;
    QGroupBox* MitchellFrame;
    QRadioButton* IsNSPair;
    QRadioButton* IsEWPair;
    QCheckBox* PartnerToo;
    QLabel* PartnerName;
    QGroupBox* Frame1;
    QRadioButton* TotalAdjustment;
    QRadioButton* Discount;
    QRadioButton* Overrule;
    QRadioButton* DeletePlayer;
    QScrollBar* SessionScroll;
    QLabel* lSession;
    QLabel* BnoCaption;
    QLineEdit* Bno;
    QLabel* AmountCaption;
    QLineEdit* Amount;
    QLabel* Label3;
    QLineEdit* Why;
    QLabel* ThisWillAppear;
    QLabel* StringVersion;
    QLabel* WhyNot;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void RefreshKind();
    void RefreshCompetitor();
    void RefreshPartnerName();
    void RefreshPreview();
    void AmountChanged();
    void BoardChanged();
    // The first refusal of the number boxes that are in use; empty when all read.
    QString Refusal() const;
    // Shows each number box's reading: pink with its reason when refused.
    void ShowReadings();
    void OkClicked();
    bool Individual() const;
    template <class F>
    void Guarded(F&& f) noexcept;

    AdjustmentWindowContext c_;
    bool busy_ = false;
    int position_ = -1;
    int kind_ = 0;
    std::shared_ptr<cCompetitor> competitor_;
    double amount_ = 0;
    int board_ = 0;
    // Why each number box's text does not read; empty when it does.
    QString amountRefusal_, boardRefusal_, competitorRefusal_;
};

class AdjustmentsWindow : public QDialog {
    Q_OBJECT
public:
    AdjustmentsWindow(const AdjustmentWindowContext& context, QWidget* parent = nullptr);
    ~AdjustmentsWindow() override;

    // Refills the list from the adjustments, the first selected.
    void RefreshList();

    void New();
    void Edit();
    void Delete();

    QListWidget* AdjustmentsList;
    // Says why the menu bar's Edit and Delete are greyed: a dialog has no status line to
    // show their tips.
    QLabel* WhyGreyed;
    QPushButton* OK;
    QAction* mnuBarNew;
    QAction* mnuBarEdit;
    QAction* mnuBarDelete;
    QMenu* mnuFloater;
    QAction* mnuNewAdjust;
    QAction* mnuEditAdjust;
    QAction* mnuDeleteAdjust;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void SelectionChanged();
    void ShowFloater(const QPoint& at);
    void RunEditor(int position);
    bool HandleKey(int key);
    template <class F>
    void Guarded(F&& f) noexcept;

    AdjustmentWindowContext c_;
    EditAdjustWindow* editor_ = nullptr;
};

}  // namespace qm
