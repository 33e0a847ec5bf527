/*
 * Lets the director type an award for two sides, or for four players in an individual event, and
 * passes what is typed to entry_. entry_ holds the texts, selections, colours and the state of OK,
 * and Sync copies all of that into the widgets. Typing and focus changes travel the other way,
 * from a line edit into entry_, and each is followed by a Sync. The flag syncing_ keeps the texts
 * Sync writes from coming back as if they had been typed.
 */
#include "program/entry/windows/PercentagesWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Error.h"
#include "platform/ui/DialogRunner.h"
#include "program/entry/windows/WeightedScoresWindow.h"
#include "program/foundation/windows/DialogParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmPercentages::frmPercentages(const cCompetition& competition, cResult& result, ScoreTextParser& scoreText,
                               DialogRunner& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), entry_(competition, result),
      result_(result), scoreText_(scoreText), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmPercentages"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"In the boxes below you can type:", "Percentage, eg 20% "})
        layout->addWidget(new QLabel(QString::fromLatin1(text), this));
    AbsPairs = new QLabel(QStringLiteral("Number of pairs points, eg 10"), this);
    AbsIMP = new QLabel(QStringLiteral("IMP score, eg -5"), this);
    layout->addWidget(AbsPairs);
    layout->addWidget(AbsIMP);
    for (const char* text :
         {"A, A+ or A- (Average, Average plus, Average minus)", "W (Weighted scores)", "N (No score on this board)"})
        layout->addWidget(new QLabel(QString::fromLatin1(text), this));
    SamePrompt = new QLabel(this);
    layout->addWidget(SamePrompt);

    auto* pairBoxes = new QGridLayout;
    IndividualControls = new QWidget(this);
    auto* individualBoxes = new QGridLayout(IndividualControls);
    individualBoxes->setContentsMargins(0, 0, 0, 0);
    // Boxes 0 and 1 belong to the dialog, 2 and 3 to IndividualControls, so hiding that one widget
    // removes the second pair with its prompts. i % 2 is the row within either grid: box 3 lands
    // in row 1 of individualBoxes.
    for (int i = 0; i < 4; ++i) {
        QWidget* owner = i < 2 ? static_cast<QWidget*>(this) : IndividualControls;
        Prompt[static_cast<size_t>(i)] = new QLabel(owner);
        Percent[static_cast<size_t>(i)] = new QLineEdit(owner);
        SetFigureKind(*Percent[static_cast<size_t>(i)], figurekind::kPercentage);
        Percent[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Percent%1").arg(i));
        QGridLayout* grid = i < 2 ? pairBoxes : individualBoxes;
        grid->addWidget(Prompt[static_cast<size_t>(i)], i % 2, 0);
        grid->addWidget(Percent[static_cast<size_t>(i)], i % 2, 1);
        Percent[static_cast<size_t>(i)]->installEventFilter(this);
        // Taken however the text changes (typed, pasted, or set by an assistive tool); the
        // window's own fillings are not (syncing_).
        connect(Percent[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (syncing_)
                return;
            PlainEditBox& box = entry_.boxes[static_cast<size_t>(i)];
            box.SetText(text);
            // Sync sets the cursor from the box's SelStart, so the caret has to be stored before
            // it runs; otherwise typing in the middle of a text could move the cursor away.
            box.SetSelection(Percent[static_cast<size_t>(i)]->cursorPosition(), 0);
            entry_.BoxChanged(i);
            Sync();
        });
    }
    individualBoxes->addWidget(
        new QLabel(QStringLiteral("To give S or W the same award as partner, leave the corresponding box blank"),
                   IndividualControls),
        2, 0, 1, 2);
    layout->addLayout(pairBoxes);
    layout->addWidget(IndividualControls);

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);

    // *this goes in as the WeightedScoresOpener, so entry_ can call EditWeightedScores while OK is
    // still running. An Error counts as "stay open". Sync runs in either case, so the boxes show
    // the state entry_ was left in before the dialog closes or goes on.
    connect(OK, &QPushButton::clicked, this, [this] {
        bool closes = false;
        try {
            closes = entry_.OK(*this);
        } catch (const Error&) {
            closes = false;
        }
        Sync();
        if (closes)
            accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &frmPercentages::reject);
}

void frmPercentages::reject()
{
    // entry_ handles the cancelling before QDialog::reject ends the dialog, so it is done by the
    // time the code that ran the dialog continues.
    entry_.Cancel();
    QDialog::reject();
}

void frmPercentages::Initialise(int board, const QString& scoreText, int ns, int ew, int south, int west,
                                cScoreLine& line)
{
    entry_.Initialise(board, scoreText, ns, ew, south, west, line);
    Sync();
}

void frmPercentages::Sync()
{
    syncing_ = true;
    setWindowTitle(entry_.caption);
    SamePrompt->setText(entry_.samePrompt);
    AbsPairs->setVisible(!entry_.impExample);
    AbsIMP->setVisible(entry_.impExample);
    IndividualControls->setVisible(entry_.individual);
    for (size_t i = 0; i < 4; ++i) {
        Prompt[i]->setText(entry_.prompts[i]);
        const PlainEditBox& box = entry_.boxes[i];
        // QLineEdit::setText moves the cursor to the end and clears the undo history, so a text
        // that already matches is left alone.
        if (Percent[i]->text() != box.Text())
            Percent[i]->setText(box.Text());
        if (box.SelLength() > 0)
            Percent[i]->setSelection(box.SelStart(), box.SelLength());
        else
            Percent[i]->setCursorPosition(box.SelStart());
        Percent[i]->setStyleSheet(entry_.boxPink[i] ? QStringLiteral("background-color: rgb(255, 192, 192);")
                                                    : QString());
    }
    // An empty reason enables the button; otherwise the reason is passed along with the disabling.
    EnableOrSayWhy(*OK, entry_.okEnabled ? QString() : entry_.okWhyNot);
    syncing_ = false;
    // The example lines and the individual boxes may just have been shown or hidden, which changes
    // the size the dialog needs.
    adjustSize();
}

// Focus entering or leaving one of the first boxCount boxes is reported to entry_, so boxes not in
// use are ignored. The event then goes on to the base class and is not consumed, because the line
// edit needs it for its own cursor and focus handling.
bool frmPercentages::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut)
        for (int i = 0; i < entry_.boxCount; ++i)
            if (watched == Percent[static_cast<size_t>(i)]) {
                if (in)
                    entry_.BoxEntered(i);
                else
                    entry_.BoxCommitted(i);
                Sync();
            }
    return QDialog::eventFilter(watched, event);
}

// Runs the weighted scores window on top of this dialog and returns true unless it was cancelled.
// The window lives on the stack, so its answer has to be read before the function returns.
bool frmPercentages::EditWeightedScores(int board, const std::array<qint16, 4>& codes, int seat,
                                        const std::array<int, 4>& competitors, cWeightedScores& set)
{
    frmWeightedScores window(result_, scoreText_, this);
    window.Initialise(board, codes, seat, competitors, set);
    dialogs_.run(window);
    return !window.Cancelled();
}

}  // namespace qm
