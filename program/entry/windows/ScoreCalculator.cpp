/*
 * Scores a contract built from buttons or single keys, and writes it into a result cell when it
 * was opened for one. The buttons themselves are the state: Shown gathers them into a
 * CalculatorContract, Show sets them from one, and ScoreClicked has the contract scored and keeps
 * the answer in ContractAndResult and FinalNSScore. An event filter on the dialog and its children
 * turns key releases into the same button changes. ScoreCalculatorHost keeps a single window,
 * prepares its flags before each use and reads the stored answer after a modal run.
 */
#include "program/entry/windows/ScoreCalculator.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WindowPlacement.h"
#include "program/entry/ScoreCalculation.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/Keys.h"
#include "program/foundation/TextFilters.h"
#include "program/foundation/windows/DialogParts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

// Qt does not support exceptions passing through its event dispatch, so the slots and the key
// filter do their work inside this wrapper. The template is defined in this source file, so it can
// be used only here.
template <class F>
void ScoreCalculator::ShowingFailures(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (const Error& e) {
        ScoreBox->setText(GuardedFailureText(e));
    } catch (const std::exception& e) {
        ScoreBox->setText(GuardedFailureText(e));
    } catch (...) {
        ScoreBox->setText(GuardedFailureText());
    }
}

namespace {

const QString kBoardPrompt = QStringLiteral("Press b to change board number:");
const QString kBoardEditingPrompt = QStringLiteral("Any non numeric ends changing board number:");

// Selects button index of the group, or none for an index outside it.
void SelectInGroup(QButtonGroup* group, int index)
{
    QAbstractButton* button = group->button(index);
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while all
    // are cleared and then restored. Level 0 takes this path, since the ids in levels_ run from 1
    // to 7, and so does -1.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

int SelectedInGroup(const QButtonGroup* group)
{
    // With nothing checked this is -1, which SelectInGroup in turn takes as "select none".
    return group->checkedId();
}

QRadioButton* AddRadio(QButtonGroup* group, int id, const QString& caption, const QString& name)
{
    // The button starts without a parent; it gets one when the layout holding it is installed in
    // the dialog or the group box.
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    group->addButton(button, id);
    return button;
}

bool IsDigitKey(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

}  // namespace

ScoreCalculator::ScoreCalculator(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScoreCalculator"));
    setWindowTitle(QStringLiteral("Score Calculator"));

    // Levels, suits and declarers end up under the same parent, where radio buttons would exclude
    // one another. Separate groups let one button of each kind be checked at once.
    levels_ = new QButtonGroup(this);
    suits_ = new QButtonGroup(this);
    declarers_ = new QButtonGroup(this);
    vulnerability_ = new QButtonGroup(this);

    auto* contractRow = new QHBoxLayout;
    contractRow->addWidget(new QLabel(QStringLiteral("Contract:")));
    for (int level = 1; level <= 7; ++level) {
        Level[static_cast<size_t>(level)] =
            AddRadio(levels_, level, QString::number(level), QStringLiteral("Level%1").arg(level));
        contractRow->addWidget(Level[static_cast<size_t>(level)]);
    }

    // The position is the suit's id and its index in Suit, which KeyReleased relies on: 0 is clubs
    // and 4 no trumps. The "&" makes T the mnemonic of the last one.
    static const char16_t* const kSuitCaptions[] = {u"\u2663", u"\u2666", u"\u2665", u"\u2660", u"N&T"};
    auto* suitRow = new QHBoxLayout;
    for (int suit = 0; suit < 5; ++suit) {
        QRadioButton* button =
            AddRadio(suits_, suit, QString::fromUtf16(kSuitCaptions[suit]), QStringLiteral("Suit%1").arg(suit));
        if (suit == 1 || suit == 2)
            button->setStyleSheet(QStringLiteral("color: red"));
        Suit[static_cast<size_t>(suit)] = button;
        suitRow->addWidget(button);
    }
    Doubled = new QCheckBox(QStringLiteral("Dble"));
    Doubled->setObjectName(QStringLiteral("Doubled"));
    Redoubled = new QCheckBox(QStringLiteral("Redble"));
    Redoubled->setObjectName(QStringLiteral("Redoubled"));
    suitRow->addWidget(Doubled);
    suitRow->addWidget(Redoubled);
    // Both handlers act only on switching on, so they cannot chase each other: checking Redoubled
    // unchecks Doubled, and that second toggle does nothing.
    connect(Doubled, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Redoubled->setChecked(false);
    });
    connect(Redoubled, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Doubled->setChecked(false);
    });

    auto* byRow = new QHBoxLayout;
    byRow->addWidget(new QLabel(QStringLiteral("By:")));
    // The ids follow this order, not the order round the table: South is 1 and East is 2, as in By
    // and in KeyReleased.
    static const char* const kSeats[] = {"N", "S", "E", "W"};
    for (int seat = 0; seat < 4; ++seat) {
        By[static_cast<size_t>(seat)] =
            AddRadio(declarers_, seat, QLatin1String(kSeats[seat]), QStringLiteral("By%1").arg(seat));
        byRow->addWidget(By[static_cast<size_t>(seat)]);
    }

    auto* vulnerabilityBox = new QGroupBox;
    auto* vulnerabilityRow = new QHBoxLayout(vulnerabilityBox);
    // The ids 0 to 3 have to agree with what VulnerabilityIndex returns, because
    // SelectVulnerabilityForBoard uses that number to pick the button.
    LoveAll = AddRadio(vulnerability_, 0, QStringLiteral("&Love All"), QStringLiteral("LoveAll"));
    NSVul = AddRadio(vulnerability_, 1, QStringLiteral("&NS Vulnerable"), QStringLiteral("NSVul"));
    EWVul = AddRadio(vulnerability_, 2, QStringLiteral("&EW Vulnerable"), QStringLiteral("EWVul"));
    GameAll = AddRadio(vulnerability_, 3, QStringLiteral("&Game All"), QStringLiteral("GameAll"));
    for (QRadioButton* b : {LoveAll, NSVul, EWVul, GameAll})
        vulnerabilityRow->addWidget(b);

    Outcome = new QLineEdit;
    SetFigureKind(*Outcome, figurekind::kTricks);
    Outcome->setObjectName(QStringLiteral("Outcome"));
    ScoreIt = new QPushButton(QStringLiteral("Score"));
    ScoreIt->setObjectName(QStringLiteral("ScoreIt"));
    ScoreIt->setDefault(true);
    ScoreBox = new QLabel;
    ScoreBox->setObjectName(QStringLiteral("ScoreBox"));
    BoardNoPrompt = new QLabel(kBoardPrompt);
    BoardNoPrompt->setObjectName(QStringLiteral("BoardNoPrompt"));
    BoardNoDisplay = new QLineEdit;
    SetFigureKind(*BoardNoDisplay, figurekind::kBoard);
    BoardNoDisplay->setObjectName(QStringLiteral("BoardNoDisplay"));
    EnableOrSayWhy(*BoardNoDisplay, kBoardPrompt);

    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(new QLabel(QStringLiteral("Result (no. of tricks or +/- n over/under or =)")));
    resultRow->addWidget(Outcome);
    auto* scoreRow = new QHBoxLayout;
    scoreRow->addWidget(ScoreIt);
    scoreRow->addWidget(ScoreBox, 1);
    auto* boardRow = new QHBoxLayout;
    boardRow->addWidget(BoardNoPrompt);
    boardRow->addWidget(BoardNoDisplay);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(contractRow);
    layout->addLayout(suitRow);
    layout->addLayout(byRow);
    layout->addWidget(vulnerabilityBox);
    layout->addLayout(resultRow);
    layout->addLayout(scoreRow);
    layout->addLayout(boardRow);

    // No failure leaves a slot: the calculator shows it where it shows its score.
    connect(ScoreIt, &QPushButton::clicked, this, [this] { ShowingFailures([this] { ScoreClicked(); }); });
    connect(BoardNoDisplay, &QLineEdit::textChanged, this,
            [this] { ShowingFailures([this] { BoardNumberChanged(); }); });

    // Every key release passes here before the control that has the focus sees it.
    installEventFilter(this);
    // This has to come after the layouts are installed: only then are the controls children of the
    // dialog and found here.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void ScoreCalculator::reject()
{
    // Set before the base class ends the dialog, so that the host sees WasClosed() when its modal
    // run returns. A Score hides the window through accept() and leaves this false.
    closed_ = true;
    QDialog::reject();
    emit closed();
}

void ScoreCalculator::closeEvent(QCloseEvent* event)
{
    // A shown dialog closes through reject(); a hidden one only records it.
    closed_ = true;
    // Read before the base class runs, because that hides a shown dialog. In that case reject()
    // has already emitted closed(), and emitting it here too would signal one closing twice.
    const bool wasVisible = isVisible();
    QDialog::closeEvent(event);
    if (!wasVisible)
        emit closed();
}

// ---- Values of the buttons -------------------------------------------------

CalculatorContract ScoreCalculator::Shown() const
{
    CalculatorContract c;
    // No level selected reads as 0 rather than -1; suit, declarer and vulnerability keep -1 for
    // "none".
    c.level = std::max(0, SelectedInGroup(levels_));
    c.suit = SelectedInGroup(suits_);
    c.doubled = Doubled->isChecked();
    c.redoubled = Redoubled->isChecked();
    c.declarer = SelectedInGroup(declarers_);
    c.vulnerability = SelectedInGroup(vulnerability_);
    c.outcome = Outcome->text();
    return c;
}

void ScoreCalculator::Show(const CalculatorContract& c)
{
    SelectInGroup(levels_, c.level);
    SelectInGroup(suits_, c.suit);
    // A contract flagged both doubled and redoubled shows as redoubled only.
    Doubled->setChecked(c.doubled && !c.redoubled);
    Redoubled->setChecked(c.redoubled);
    SelectInGroup(declarers_, c.declarer);
    SelectInGroup(vulnerability_, c.vulnerability);
    if (Outcome->text() != c.outcome)
        Outcome->setText(c.outcome);
}

void ScoreCalculator::SelectVulnerabilityForBoard(qint16 board)
{
    // Without a real board, or with no index for its vulnerability, the buttons stay as they are.
    if (board < 1)
        return;
    const int index = VulnerabilityIndex(GetVulnerability(board));
    if (index >= 0)
        SelectInGroup(vulnerability_, index);
}

void ScoreCalculator::SetBoardNumber(qint16 board)
{
    BoardNoDisplay->setText(QString::number(board));
    // Setting the text already leads to BoardNumberChanged, but only if the text differs. Opening
    // board 7 twice in a row emits no change the second time, and this call still resets a
    // vulnerability altered by hand.
    SelectVulnerabilityForBoard(board);
}

void ScoreCalculator::PresetFrom(const QString& cell)
{
    // Starting from the present buttons means that whatever PresetFromCell leaves alone keeps its
    // setting, such as the vulnerability selected for the board.
    CalculatorContract c = Shown();
    PresetFromCell(c, cell);
    Show(c);
}

// ---- Scoring ---------------------------------------------------------------

void ScoreCalculator::ScoreClicked()
{
    // Taking the focus away from the board box ends its editing through the filter. It comes first
    // so that a failure below can move the focus on to the control that needs attention.
    ScoreIt->setFocus();
    CalculatorContract c = Shown();
    const CalculatorScore score = ScoreCalculatorContract(c);
    ScoreBox->setText(score.message);
    // A failed attempt leaves ContractAndResult and FinalNSScore untouched and the dialog open,
    // with the focus on the first control of the group at fault: a suit problem goes to Suit[0].
    if (!score.ok) {
        switch (score.focus) {
        case CalculatorFocus::Level:
            Level[1]->setFocus();
            break;
        case CalculatorFocus::Suit:
            Suit[0]->setFocus();
            break;
        case CalculatorFocus::Declarer:
            By[0]->setFocus();
            break;
        case CalculatorFocus::Outcome:
            Outcome->setFocus();
            Outcome->selectAll();
            break;
        case CalculatorFocus::None:
            break;
        }
        return;
    }
    if (Outcome->text() != c.outcome)
        Outcome->setText(c.outcome);
    // Both results are stored before accept(), because the host reads them as soon as its run
    // returns. The flag is cleared on use, so the host sets it again for each cell.
    ContractAndResult = score.contractAndResult;
    FinalNSScore = score.score;
    if (HideWhenScoreClicked) {
        HideWhenScoreClicked = false;
        accept();
    }
}

// ---- Board number ----------------------------------------------------------

void ScoreCalculator::BoardNumberChanged()
{
    if (busy_)
        return;
    // The box keeps what is typed; a text that names a board shows its vulnerability.
    const int board = ReadBoardNumber(BoardNoDisplay->text(), 32767).value.value_or(0);
    // board is 0 when the text gives no board number. Such a text turns the box pink, while an
    // empty box stays plain. The limit 32767 is the largest qint16, the type used in the cast
    // below.
    BoardNoDisplay->setStyleSheet(board > 0 || BoardNoDisplay->text().trimmed().isEmpty()
                                      ? QString()
                                      : QStringLiteral("background-color: rgb(255, 192, 192);"));
    if (board > 0)
        SelectVulnerabilityForBoard(static_cast<qint16>(board));
}

void ScoreCalculator::StartBoardEditing()
{
    editingBoard_ = true;
    // The box must be enabled before setFocus, since a disabled widget cannot take the focus.
    EnableOrSayWhy(*BoardNoDisplay, QString());
    BoardNoPrompt->setText(kBoardEditingPrompt);
    BoardNoDisplay->setFocus();
}

void ScoreCalculator::EndBoardEditing()
{
    // KeyReleased calls this for nearly every command key, so outside board editing it must not
    // move the focus.
    if (!editingBoard_)
        return;
    // Cleared before the box is disabled and loses the focus, so the FocusOut branch of
    // eventFilter does not do the same work again.
    editingBoard_ = false;
    EnableOrSayWhy(*BoardNoDisplay, kBoardPrompt);
    BoardNoPrompt->setText(kBoardPrompt);
    Level[1]->setFocus();
}

// ---- Keys ------------------------------------------------------------------

bool ScoreCalculator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // releaseSeen_ compares addresses only, and a later event may be created at the same
        // address. Forgetting it at each press keeps the next key's release from being taken for a
        // repeat.
        releaseSeen_ = nullptr;
        // The board box takes digits; any other key is the command its release gives
        // ("Any non numeric ends changing board number"), not a character of the box.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (watched == BoardNoDisplay && !text.isEmpty() && text.at(0).isPrint()
            && !(text.at(0) >= u'0' && text.at(0) <= u'9'))
            return true;
    } else if (event->type() == QEvent::KeyRelease && event != releaseSeen_) {
        // A release that its control passes on reaches the dialog once more.
        releaseSeen_ = event;
        auto* key = static_cast<QKeyEvent*>(event);
        // A character typed into the result box is the director's text, not a command:
        // "-1x2+" stays as typed, never turned into "+" by its last key.
        const bool typedIntoOutcome = watched == Outcome && !key->text().isEmpty() && key->text().at(0).isPrint()
                                      && !key->modifiers().testFlag(Qt::AltModifier);
        // Auto-repeat is skipped so that holding "*" does not keep stepping the doubling. Alt
        // combinations count as commands even in the result box, so Alt+4 still picks level 4
        // there.
        if (!key->isAutoRepeat() && !typedIntoOutcome)
            ShowingFailures([&] { KeyReleased(key->key(), key->text(), key->modifiers()); });
    } else if (event->type() == QEvent::FocusOut && watched == BoardNoDisplay && editingBoard_) {
        // Leaving the box ends the editing; its prompt goes back at once.
        editingBoard_ = false;
        // EndBoardEditing is not used here because it would move the focus to Level[1], away from
        // the control the user has just gone to.
        EnableOrSayWhy(*BoardNoDisplay, kBoardPrompt);
        BoardNoPrompt->setText(kBoardPrompt);
    }
    return QDialog::eventFilter(watched, event);
}

void ScoreCalculator::StartOutcome(const QString& sign)
{
    // Replaces any earlier result and leaves the cursor behind the sign, so "+" followed by a
    // typed 1 gives "+1".
    Outcome->setText(sign);
    Outcome->setFocus();
    Outcome->setCursorPosition(static_cast<int>(sign.size()));
}

void ScoreCalculator::KeyReleased(int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_B) {
        if (editingBoard_)
            EndBoardEditing();
        else
            StartBoardEditing();
        return;
    }

    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // Plain digits belong to the board number and keep the editing going. Any other key ends it
    // and then still acts as a command: C ends the editing and selects clubs.
    if (shift || alt || !IsDigitKey(key))
        EndBoardEditing();
    if (alt && key >= Qt::Key_1 && key <= Qt::Key_7) {
        // The key codes of the digits are consecutive, so Alt+4 gives 4, the id of that level's
        // button.
        SelectInGroup(levels_, key - Qt::Key_0);
        return;
    }
    // Shift with the "=" key is "+", and with 8 is "*", whatever the layout prints.
    if (shift && key == Qt::Key_Equal)
        key = Qt::Key_Plus;
    else if (shift && key == Qt::Key_8)
        key = Qt::Key_Asterisk;

    // The text is tested beside the key code so that a sign counts even when the layout or keypad
    // reports it under another code.
    if (key == Qt::Key_Plus || text == QLatin1String("+")) {
        StartOutcome(QStringLiteral("+"));
    } else if (key == Qt::Key_Minus || text == QLatin1String("-")) {
        StartOutcome(QStringLiteral("-"));
    } else if (key == Qt::Key_Asterisk || text == QLatin1String("*")) {
        // Steps from undoubled to doubled to redoubled and back to undoubled. Checking Redoubled
        // clears Doubled through its toggled handler.
        if (Redoubled->isChecked()) {
            Redoubled->setChecked(false);
        } else if (Doubled->isChecked()) {
            Redoubled->setChecked(true);
        } else {
            Doubled->setChecked(true);
        }
    } else if ((key == Qt::Key_Equal || text == QLatin1String("=")) && !shift) {
        // "=" is a complete result, so the focus stays where it is, unlike after "+" and "-",
        // which wait for a number.
        Outcome->setText(QStringLiteral("="));
    } else if (key == Qt::Key_N && !alt) {
        // Alt+N and Alt+E are the mnemonics of the NS and EW vulnerability buttons; without the
        // test for Alt they would change the declarer as well.
        By[0]->setChecked(true);
    } else if (key == Qt::Key_S) {
        By[1]->setChecked(true);
    } else if (key == Qt::Key_E && !alt) {
        By[2]->setChecked(true);
    } else if (key == Qt::Key_W) {
        By[3]->setChecked(true);
    } else if (key == Qt::Key_C) {
        Suit[0]->setChecked(true);
    } else if (key == Qt::Key_D) {
        Suit[1]->setChecked(true);
    } else if (key == Qt::Key_H) {
        Suit[2]->setChecked(true);
    } else if (key == Qt::Key_T) {
        Suit[4]->setChecked(true);
    }
}

// ---- The one calculator ----------------------------------------------------

ScoreCalculatorHost::ScoreCalculatorHost(DialogRunner& dialogs, ScoreTextParser& parser)
    : dialogs_(dialogs), parser_(parser)
{}

ScoreCalculatorHost::~ScoreCalculatorHost()
{
    // The window may already have been destroyed by its parent or after closing. The QPointer is
    // null then, and deleting null does nothing.
    delete window_.data();
}

ScoreCalculator& ScoreCalculatorHost::Load(QWidget* owner)
{
    // The QPointer becomes null by itself when the window is destroyed, which makes the next call
    // create a new one. owner matters only at that moment; an existing window keeps the parent it
    // was created with.
    if (!window_) {
        window_ = new ScoreCalculator(owner);
        window_->SelectVulnerabilityForBoard(parser_.LastParsedBoard());
    }
    return *window_;
}

bool ScoreCalculatorHost::SetTextboxFromDialog(EditBox& box, qint16& boardNo, QWidget* owner)
{
    ScoreCalculator& window = Load(owner);
    // -9999 marks "nothing scored yet". If the window is closed without a successful Score the
    // mark is still there afterwards, and the box keeps its text.
    window.FinalNSScore = -9999;
    window.HideWhenScoreClicked = true;
    // The board comes first, so that PresetFrom starts from buttons that already show its
    // vulnerability.
    window.SetBoardNumber(boardNo);
    window.PresetFrom(box.Text());
    // A window kept from an earlier Score still holds Accepted as its result.
    window.setResult(QDialog::Rejected);
    dialogs_.run(window);

    bool scored = false;
    // The window can be destroyed while the dialog runs, so from here on it is reached through
    // window_ and no longer through the reference.
    if (window_ && window_->FinalNSScore != -9999) {
        box.SetText(window_->ContractAndResult);
        scored = true;
    }
    // A closed window is deleted so that the next use starts afresh; one hidden by a Score is kept
    // with its buttons.
    if (window_ && window_->WasClosed())
        delete window_.data();
    return scored;
}

ScoreCalculator& ScoreCalculatorHost::ShowFreeStanding(QWidget* owner)
{
    ScoreCalculator& window = Load(owner);
    window.HideWhenScoreClicked = false;
    window.SelectVulnerabilityForBoard(parser_.LastParsedBoard());
    if (!window.isVisible()) {
        // closed() is emitted from inside the window's own reject(), so the window is deleted
        // later, from the event loop, and not on the spot. UniqueConnection prevents a second
        // connection if the same window is shown again.
        QObject::connect(&window, &ScoreCalculator::closed, &window, &QObject::deleteLater, Qt::UniqueConnection);
        // The same window may have served a cell modally before.
        window.setModal(false);
        ShowWindow(window);
    }
    window.raise();
    window.activateWindow();
    return window;
}

}  // namespace qm
