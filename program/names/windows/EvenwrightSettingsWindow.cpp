/*
 * Builds and runs the dialog that edits the options by which the club database works out
 * handicaps. Initialise copies the stored options into a working copy and the boxes; from then on
 * ReadBoxes carries the boxes' texts into that copy, greying OK while a box is refused. The option
 * buttons and the slider are settled only in Confirm, which hands the copy back to the membership
 * and may then recalculate the stored handicaps and reset those of the current competition.
 * Cancelling leaves the stored options as they were, while disabling takes effect at once.
 */
#include "program/names/windows/EvenwrightSettingsWindow.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// The narrowest the two columns of frames side by side are.
constexpr int kEvenwrightColumnWidth = 340;

// A number with at most `most` decimals and at least `least`, in the C locale.
QString EvenwrightNumberText(double value, int least, int most)
{
    // Formats with the full number of decimals first, then trims zeros. With least 1 and most 3,
    // 1.25 goes from "1.250" to "1.25", and 1 goes from "1.000" to "1.0".
    QString text = QString::number(value, 'f', most);
    // Without this test a whole number printed with no decimals, such as "50", would lose its own
    // final zero.
    if (text.contains(u'.')) {
        // The size arithmetic counts the digits after the point. With least 0, "50.00" is cut to
        // "50." and the loop ends there because the last character is now the point, so the zero
        // of 50 survives.
        while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') - 1 > least)
            text.chop(1);
        // A bare point is left only when every decimal went, which needs least to be 0.
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QLineEdit* EvenwrightBox(QWidget* parent, const QString& name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaximumWidth(width);
    return box;
}

// The parent matters: Qt makes radio buttons of one parent exclude each other, so the two options
// of a limit must share their group box, and the two limits must have different ones to stay
// independent.
QRadioButton* EvenwrightOption(QWidget* parent, const QString& name, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

}  // namespace

// Creates the widgets and connects them but fills in no values. Initialise has to run before the
// dialog is shown, since it gives the boxes their texts and the slider its range.
frmEvenwrightSettings::frmEvenwrightSettings(Membership& members, cResult& results, Prompter& prompter, QWidget* parent)
    : QDialog(parent), members_(members), results_(results), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmEvenwrightSettings"));
    setWindowTitle(QStringLiteral("Evenwright settings."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NamedLabel(this, QStringLiteral("lIntro1"),
                                 QStringLiteral("This form allows you to control how handicaps are calculated.")));
    layout->addWidget(NamedLabel(this, QStringLiteral("lIntro2"),
                                 QStringLiteral("It is only available when operating with a club database.")));
    layout->addWidget(NamedLabel(this, QStringLiteral("lIntro3"),
                                 QStringLiteral("Evenwright is Quillmark's mechanism for calculating competitors' "
                                                "handicaps based on previous performance."),
                                 true));
    DisabledPrompt =
        NamedLabel(this, QStringLiteral("DisabledPrompt"),
                   QStringLiteral("Evenwright is currently disabled.  Clicking OK will re-enable Evenwright."), true);
    DisabledPrompt->hide();
    layout->addWidget(DisabledPrompt);
    auto* columns = new QHBoxLayout;
    QWidget* limits = BuildLimits();
    QWidget* penalties = BuildPenalties();
    // Both columns as wide as the widest frame's caption needs, so no caption is cut
    // and the wrapped explanations know their width.
    int width = kEvenwrightColumnWidth;
    // Has to come after both Build calls, because the search goes down through the whole dialog
    // and finds only group boxes that already exist. If the widest needs 400, both columns become
    // 400; if none needs more than 340, both stay at 340.
    for (const QGroupBox* frame : findChildren<QGroupBox*>())
        width = std::max(width, frame->minimumSizeHint().width());
    for (QWidget* column : {limits, penalties}) {
        column->setFixedWidth(width);
        columns->addWidget(column, 1);
    }
    layout->addLayout(columns);
    Disable = NamedButton(this, QStringLiteral("Disable"), QStringLiteral("Disable Evenwright"));
    Basic = NamedButton(this, QStringLiteral("Basic"), QStringLiteral("Use Defaults"));
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Disable);
    buttons->addWidget(Basic);
    buttons->addStretch(1);
    buttons->addWidget(Cancel);
    buttons->addWidget(OK);
    layout->addLayout(buttons);

    // Each box is read when it is committed, and all of them again by OK.
    for (QLineEdit* box : {tbWeeks, tbCount, Multiplier, Adder, NonMemberHandicap}) {
        // Weeks and results are whole counts; the other three boxes hold figures that may have
        // decimals.
        SetFigureKind(*box, box == tbWeeks || box == tbCount ? figurekind::kCount : figurekind::kPar);
        OnFigureCommit(*box, *this, [this] { ReadBoxes(); });
    }
    // Uses clicked, which Qt emits for the user's click but not for setChecked, so ReadBoxes can
    // set the option without coming back here. An empty box gets 4, since an empty limit reads as
    // 0 and would mean no limit; a figure already there is kept.
    connect(oTimeLimit, &QRadioButton::clicked, this, [this] {
        if (tbWeeks->text().isEmpty())
            tbWeeks->setText(QStringLiteral("4"));
        ReadBoxes();
    });
    // Works as the time limit does, with 10 results as the figure for an empty box. The "no limit"
    // options need no handler, because Confirm looks at their state.
    connect(oCountLimit, &QRadioButton::clicked, this, [this] {
        if (tbCount->text().isEmpty())
            tbCount->setText(QStringLiteral("10"));
        ReadBoxes();
    });
    connect(Basic, &QPushButton::clicked, this, [this] { UseDefaults(); });
    connect(OK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(Disable, &QPushButton::clicked, this, [this] { DisableCalculation(); });
    // Edits live in options_ and reach the membership only through Confirm, so rejecting is enough
    // to drop them.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the left column: the two limits and the partnership slider. The slider gets its range in
// Initialise, not here.
QWidget* frmEvenwrightSettings::BuildLimits()
{
    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* byDate = new QGroupBox(QStringLiteral("Limit results by date..."), frame);
    oTimeLimit =
        EvenwrightOption(byDate, QStringLiteral("oTimeLimit"), QStringLiteral("Only consider results from the last"));
    tbWeeks = EvenwrightBox(byDate, QStringLiteral("tbWeeks"), 60);
    lWeeks = NamedLabel(byDate, QStringLiteral("lWeeks"), QStringLiteral("weeks"));
    oNoTimeLimit = EvenwrightOption(byDate, QStringLiteral("oNoTimeLimit"), QStringLiteral("No time limit"));
    auto* dateGrid = new QGridLayout(byDate);
    dateGrid->addWidget(oTimeLimit, 0, 0);
    dateGrid->addWidget(tbWeeks, 0, 1);
    dateGrid->addWidget(lWeeks, 0, 2);
    dateGrid->addWidget(oNoTimeLimit, 1, 0);
    layout->addWidget(byDate);

    auto* byCount = new QGroupBox(QStringLiteral("Limit the number of results..."), frame);
    oCountLimit =
        EvenwrightOption(byCount, QStringLiteral("oCountLimit"), QStringLiteral("Only consider the most recent"));
    tbCount = EvenwrightBox(byCount, QStringLiteral("tbCount"), 60);
    lResults = NamedLabel(byCount, QStringLiteral("lResults"), QStringLiteral("results"));
    oNoCountLimit =
        EvenwrightOption(byCount, QStringLiteral("oNoCountLimit"), QStringLiteral("No limit on number of results"));
    auto* countGrid = new QGridLayout(byCount);
    countGrid->addWidget(oCountLimit, 0, 0);
    countGrid->addWidget(tbCount, 0, 1);
    countGrid->addWidget(lResults, 0, 2);
    countGrid->addWidget(oNoCountLimit, 1, 0);
    layout->addWidget(byCount);

    auto* weighting =
        new QGroupBox(QStringLiteral("Give more weight to results when playing with the same partner..."), frame);
    slWeighting = new QSlider(Qt::Horizontal, weighting);
    slWeighting->setObjectName(QStringLiteral("slWeighting"));
    auto* weightingLayout = new QVBoxLayout(weighting);
    weightingLayout->addWidget(slWeighting);
    for (const QString& text :
         {QStringLiteral("To give equal weight to all results, regardless of partners, move the slider to the "
                         "extreme left."),
          QStringLiteral("To consider only those results where the same players partnered each other, move the "
                         "slider to the extreme right."),
          QStringLiteral("Intermediate positions consider both, but the further the slide is to the right, the more "
                         "weight is given to partnership results.")})
        weightingLayout->addWidget(NamedLabel(weighting, QString(), text, true));
    layout->addWidget(weighting);
    return frame;
}

// Builds the right column: the penalty on regular pairs and the non-members' figure. The
// explanations span all three grid columns, while a figure's row uses one each for caption, box
// and percent sign.
QWidget* frmEvenwrightSettings::BuildPenalties()
{
    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* regular = new QGroupBox(QStringLiteral("Penalise regular pairs..."), frame);
    auto* grid = new QGridLayout(regular);
    grid->addWidget(NamedLabel(regular, QString(),
                               QStringLiteral("You can penalise regular pairs (thereby giving an extra advantage to "
                                              "scratch pairs) by multiplying their handicaps by a fixed amount, or "
                                              "by adding a fixed number of percentage points, or both."),
                               true),
                    0, 0, 1, 3);
    grid->addWidget(NamedLabel(regular, QString(),
                               QStringLiteral("A \"regular\" pair is one which has been nominated as such in the "
                                              "membership database."),
                               true),
                    1, 0, 1, 3);
    Multiplier = EvenwrightBox(regular, QStringLiteral("Multiplier"), 80);
    grid->addWidget(NamedLabel(regular, QString(), QStringLiteral("Multiply regular pairs' handicaps by:")), 2, 0);
    grid->addWidget(Multiplier, 2, 1);
    grid->addWidget(NamedLabel(regular, QString(),
                               QStringLiteral("The multiplier should be a small number no less than 1.  For example, "
                                              "1.25 would increase regular pairs' handicaps by 25%"),
                               true),
                    3, 0, 1, 3);
    Adder = EvenwrightBox(regular, QStringLiteral("Adder"), 80);
    grid->addWidget(NamedLabel(regular, QString(), QStringLiteral("Add to regular pairs handicaps:")), 4, 0);
    grid->addWidget(Adder, 4, 1);
    grid->addWidget(NamedLabel(regular, QString(), QStringLiteral("%")), 4, 2);
    grid->addWidget(NamedLabel(regular, QString(),
                               QStringLiteral("A multiplier of 1.0 and an add value of zero means no penalty is "
                                              "applied to regular partnerships."),
                               true),
                    5, 0, 1, 3);
    layout->addWidget(regular);
    auto* nonMembers = new QGroupBox(QStringLiteral("Handicap for non members:"), frame);
    auto* row = new QHBoxLayout(nonMembers);
    NonMemberHandicap = EvenwrightBox(nonMembers, QStringLiteral("NonMemberHandicap"), 80);
    row->addWidget(NamedLabel(nonMembers, QString(), QStringLiteral("Non members will be given a handicap of:")));
    row->addWidget(NonMemberHandicap);
    row->addStretch(1);
    layout->addWidget(nonMembers);
    return frame;
}

// Throws before anything is touched when there is no database. Otherwise it can be called again
// for a further showing, as it resets the outcome flag and the remembered limit texts.
void frmEvenwrightSettings::Initialise(bool fromHandicaps)
{
    if (!members_.DatabaseMode())
        throw Error::User(QStringLiteral("frmEvenwrightSettings"),
                          QStringLiteral("Evenwright is only supported in database mode"));
    HandicapsRecalculated = false;
    fromHandicaps_ = fromHandicaps;
    // When nothing is stored, options_ keeps what it already holds and the boxes are filled from
    // that.
    if (const EvenwrightSettings* stored = members_.EvenwrightOptions())
        options_ = *stored;
    DisabledPrompt->setVisible(members_.EvenwrightDisabled());
    const qint16 weeks = options_.WeeksLimit;
    const qint16 results = options_.ResultsLimit;
    // An empty optional differs from any text, even an empty one, so the ReadBoxes call below is
    // sure to choose the option button of each limit afresh.
    weeksRead_.reset();
    countRead_.reset();
    tbWeeks->setText(weeks > 0 ? QString::number(weeks) : QString());
    tbCount->setText(results > 0 ? QString::number(results) : QString());
    // The range goes first because a slider clamps its value to the current range: with Qt's
    // initial 0 to 99, a weighting of 100 would be cut to 99. A stored weighting under 50 shows as
    // 50.
    slWeighting->setRange(50, 100);
    slWeighting->setValue(options_.PartnerWeighting);
    Multiplier->setText(EvenwrightNumberText(options_.RegularPairMultiplier, 1, 3));
    Adder->setText(EvenwrightNumberText(options_.RegularPairAdder, 0, 2));
    NonMemberHandicap->setText(EvenwrightNumberText(options_.DefaultNonMemberHandicap, 0, 2) + u'%');
    ReadBoxes();
}

namespace {

// A limit of weeks or results: empty or 0 for none.
Figure<int> ReadLimit(const QString& text)
{
    // The upper bound is the largest qint16, the type the limits are stored in, so the casts in
    // ReadBoxes cannot overflow.
    return text.trimmed().isEmpty() ? Figure<int>::Read(0) : ReadCount(text, 0, 32767);
}

// Adds the lower bound to the plain decimal reading: "1.25" passes, "0.8" is refused with this
// reason, and text that is no number keeps the refusal ReadDecimal gave it.
Figure<double> ReadMultiplier(const QString& text)
{
    Figure<double> reading = ReadDecimal(text, false);
    if (reading && *reading < 1)
        return Figure<double>::Refused(QStringLiteral("The multiplier should be no less than 1"));
    return reading;
}

// Shows the box's reading and gives its refusal, if any.
template <class T>
QString Shown(QLineEdit& box, const Figure<T>& reading)
{
    ShowFigureReading(box, reading.reason);
    return reading.reason;
}

}  // namespace

// Serves commits, option clicks, the defaults, the first filling and OK alike, so it must be
// harmless to repeat. A refused box leaves its option at the last good figure: with 1.25 read and
// then "0.8" typed, options_ stays at 1.25 and OK is greyed.
bool frmEvenwrightSettings::ReadBoxes()
{
    const Figure<int> weeks = ReadLimit(tbWeeks->text());
    const Figure<int> count = ReadLimit(tbCount->text());
    const Figure<double> multiplier = ReadMultiplier(Multiplier->text());
    const Figure<double> adder = ReadPercentage(Adder->text(), 0, 99);
    const Figure<double> nonMember = ReadPercentage(NonMemberHandicap->text(), 1, 99);
    QString refusal;
    // The list is built in full before the loop starts, so every box shows its own reading even
    // though only the first refusal is kept for OK.
    for (const QString& reason : {Shown(*tbWeeks, weeks), Shown(*tbCount, count), Shown(*Multiplier, multiplier),
                                  Shown(*Adder, adder), Shown(*NonMemberHandicap, nonMember)})
        if (refusal.isEmpty())
            refusal = reason;
    EnableOrSayWhy(*OK, refusal);
    // A limit newly read chooses its option; one read before leaves the option the
    // director may have clicked since.
    if (weeks && weeksRead_ != tbWeeks->text()) {
        // Remembered only for a text that reads. Say "4" was read and the director then clicks "No
        // time limit": committing another box finds "4" unchanged and leaves that click alone,
        // while typing "6" selects the time limit again.
        weeksRead_ = tbWeeks->text();
        options_.WeeksLimit = static_cast<qint16>(*weeks);
        (options_.WeeksLimit >= 1 ? oTimeLimit : oNoTimeLimit)->setChecked(true);
        lWeeks->setText(options_.WeeksLimit == 1 ? QStringLiteral("week") : QStringLiteral("weeks"));
    }
    // Same rule as for the weeks, kept with its own remembered text so that changing one limit
    // never moves the other's option.
    if (count && countRead_ != tbCount->text()) {
        countRead_ = tbCount->text();
        options_.ResultsLimit = static_cast<qint16>(*count);
        (options_.ResultsLimit >= 1 ? oCountLimit : oNoCountLimit)->setChecked(true);
        lResults->setText(options_.ResultsLimit == 1 ? QStringLiteral("result") : QStringLiteral("results"));
    }
    // value_or keeps the present figure when the box was refused.
    options_.RegularPairMultiplier = multiplier.value.value_or(options_.RegularPairMultiplier);
    options_.RegularPairAdder = adder.value.value_or(options_.RegularPairAdder);
    options_.DefaultNonMemberHandicap = nonMember.value.value_or(options_.DefaultNonMemberHandicap);
    return refusal.isEmpty();
}

// Changes the dialog only; nothing is stored until OK. The limit boxes keep their texts, and the
// "no limit" options make Confirm store 0 in spite of them.
void frmEvenwrightSettings::UseDefaults()
{
    oNoTimeLimit->setChecked(true);
    oNoCountLimit->setChecked(true);
    // The minimum is the 50 set in Initialise, the end that the dialog's text describes as equal
    // weight for all results.
    slWeighting->setValue(slWeighting->minimum());
    Multiplier->setText(QStringLiteral("1"));
    Adder->setText(QStringLiteral("0"));
    NonMemberHandicap->setText(QStringLiteral("50%"));
    // Carries the new texts into options_ and clears the refusal of any of these three boxes that
    // had one.
    ReadBoxes();
}

// Reads the boxes once more and stays open if one is refused. The options are stored before the
// first question, so answering No still keeps the new settings and closes the dialog.
void frmEvenwrightSettings::Confirm()
{
    if (!ReadBoxes())
        return;
    // The option button outranks the box: with "4" still in the box but no time limit chosen, 0 is
    // stored.
    if (oNoTimeLimit->isChecked())
        options_.WeeksLimit = 0;
    if (oNoCountLimit->isChecked())
        options_.ResultsLimit = 0;
    options_.PartnerWeighting = static_cast<qint16>(slWeighting->value());
    // Bounds what is stored whatever the readers let through: multiplier at least 1, adder at most
    // 99, non-members' handicap from 1 to 99.
    options_.RegularPairMultiplier = std::max(options_.RegularPairMultiplier, 1.0);
    options_.RegularPairAdder = std::min(options_.RegularPairAdder, 99.0);
    options_.DefaultNonMemberHandicap = std::clamp(options_.DefaultNonMemberHandicap, 1.0, 99.0);
    members_.SetEvenwrightOptions(options_);
    const QString blank = QStringLiteral("\n\n");
    if (prompter_.ask(Message{QStringLiteral("Recalculate all handicaps?"),
                              QStringLiteral("Do you wish to recalculate all default handicaps stored in the "
                                             "membership database using your new Evenwright settings?")
                                  + blank
                                  + QStringLiteral("Note that if you choose Yes, the recalculation could take several "
                                                   "minutes."),
                              MsgIcon::Question, MsgButtons::YesNo, 2})
        == MsgAnswer::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors stack in Qt, so each one set must be restored on failure too, or the
        // wait cursor would stay on. The exception then goes on to the caller with the dialog not
        // accepted and HandicapsRecalculated still false.
        try {
            members_.RecalculateAllHandicaps();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        HandicapsRecalculated = true;
        // Asked only when it can matter: the competition is handicapped and has results. The cheap
        // tests come first, so the prompt appears only if they all hold.
        if (!fromHandicaps_ && results_.competition().IsHandicapped && !results_.IsEmpty(true)
            && prompter_.ask(QStringLiteral("Database handicaps recalculated"),
                             QStringLiteral("Only the handicaps filed in the database have been recalculated.  "
                                            "Handicaps for the current competition remain unchanged.")
                                 + blank
                                 + QStringLiteral("Would you would like to reset the handicaps for all current "
                                                  "competitors to the new values now in the database?"),
                             MsgIcon::Question, MsgButtons::YesNo)
                   == MsgAnswer::Yes) {
            results_.DefaultHandicapsForAll();
            // The handicapped scores shown and printed follow the new handicaps.
            if (EventNotifier* notifier = results_.services().notifier)
                emit notifier->scoringWanted();
        }
    }
    accept();
}

// Switches the calculation off at once and leaves the stored options alone, dropping edits made in
// the dialog. The dialog ends as rejected, so a caller cannot tell this from Cancel by the result
// code.
void frmEvenwrightSettings::DisableCalculation()
{
    members_.SetEvenwrightDisabled(true);
    // Closes the dialog before the message is asked for, so the notice does not appear over a form
    // that is no longer in use.
    reject();
    prompter_.ask(QStringLiteral("Evenwright Disabled"),
                  QStringLiteral("Handicaps may still be specified manually.") + QStringLiteral("\n\n")
                      + QStringLiteral("To re-enable Evenwright, return to the Evenwright settings window, select "
                                       "desired settings and click OK."),
                  MsgIcon::Information);
}

}  // namespace qm
