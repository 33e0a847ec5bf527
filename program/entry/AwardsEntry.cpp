/*
 * Turns the text of two or four award boxes into award codes and back into text. Initialise loads
 * the codes from the typed result text or the line, shows them in the boxes and clears the marks
 * that tell typed boxes from filled ones. After that BoxChanged follows the keys, BoxCommitted
 * fills partner boxes, and CheckBoxes works out whether OK is open, all without touching the
 * codes. OK reads the boxes again and then replaces the codes. Initialise must come first, and its
 * line must outlive the call to OK, which reaches it through a kept pointer.
 */
#include "program/entry/AwardsEntry.h"

#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/entry/AwardText.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/ScoreLine.h"

namespace qm {

namespace {

constexpr qint16 kInvalid = awardentry::kInvalidBox;
// Beyond every method's range of assigned scores: a number too long to read.
constexpr int kTooLarge = 1000000;

// Takes ASCII digits alone; QChar::isDigit would also pass the digits of other scripts.
bool IsDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Digits only, at least one, after an optional sign when signed.
bool IsWholeNumber(const QString& text, bool signed_)
{
    // A sign moves the start to 1, so "-" by itself has no digit left and fails just as empty text
    // does.
    qsizetype i = signed_ && (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!IsDigitChar(text.at(i)))
            return false;
    return true;
}

}  // namespace

// The fixed letter forms are tested first, then percentages, and what remains must be an assigned
// score. Nothing is thrown for bad text: the refusal carries the reason and the code is kInvalid.
// The box index matters for W alone, and must then be 0 to 3.
AwardBoxReading ReadAwardBox(const QString& typed, int box, const CompetitionView& competition, bool imps)
{
    QString text = typed.toUpper();
    text.remove(QLatin1Char(' '));
    const auto refuse = [](const QString& why) { return AwardBoxReading{kInvalid, why}; };
    if (text.isEmpty())
        return refuse(QStringLiteral("No award typed"));
    // Blanks do not count, but one between two digits leaves two numbers ("6 0%"), not 60.
    if (SplitsDigits(typed))
        return refuse(QStringLiteral("A blank parts the digits: type the award as one number, eg 60%"));
    // At match points a sign alone is the average it stands for.
    if (!imps && (text == QStringLiteral("+") || text == QStringLiteral("-")))
        text.prepend(QLatin1Char('A'));
    if (text == QStringLiteral("A+"))
        return {award::kAveragePlus, {}};
    if (text == QStringLiteral("A-"))
        return {award::kAverageMinus, {}};
    if (text == QStringLiteral("A"))
        return {award::kAverage, {}};
    if (text == QStringLiteral("N"))
        return {award::kDidNotPlay, {}};
    // Each box has its own weighted code, so W in box 2 gives kWeightedFirst + 2.
    if (text == QStringLiteral("W"))
        return {WeightedScoreMarkerFor(box), {}};
    // The whole text is read: digits and "%", or a whole number with its sign.
    if (text.endsWith(QLatin1Char('%'))) {
        const QString digits = text.chopped(1);
        if (!IsWholeNumber(digits, false))
            return refuse(QStringLiteral("A percentage is a whole number and \"%\", eg 60%"));
        // The length is tested before the value because toInt gives 0 for a number that overflows,
        // which would let a very long percentage through as 0%. Leading zeros count towards the
        // five digits: "00060%" reads as 60%, "000060%" is refused.
        if (digits.size() > 5 || digits.toInt() > 100)
            return refuse(QStringLiteral("No award is above 100%"));
        return {static_cast<qint16>(award::kPercentZero + digits.toInt()), {}};
    }
    if (!IsWholeNumber(text, true))
        return refuse(QStringLiteral("Not an award of the kinds listed above"));
    // Six characters, sign included, fit an int easily. Longer text is not converted; kTooLarge
    // stands in for it, so the director gets the scoring method's own refusal for a score out of
    // range.
    bool ok = text.size() <= 6;
    const int number = ok ? text.toInt(&ok) : 0;
    const ScoringMethod scoring = competition.Scoring();
    const QString why = ok ? AssignedScoreRefusal(scoring, number) : AssignedScoreRefusal(scoring, kTooLarge);
    if (!why.isEmpty())
        return refuse(why);
    // The conversion to a code can still raise an Error; it becomes a refusal here, since this
    // runs while the director types.
    try {
        return {AwardedScoreToCode(competition, number), {}};
    } catch (const Error& e) {
        return refuse(e.description());
    }
}

// Percentages add up to 100, so 60% gives "40%" and 0% gives "100%". Codes without a complement,
// such as a weighted marker, give empty text, which Fill takes as nothing to do.
QString AwardComplement(qint16 code)
{
    if (code == award::kAverage)
        return QStringLiteral("A");
    if (code == award::kAveragePlus)
        return QStringLiteral("A-");
    if (code == award::kAverageMinus)
        return QStringLiteral("A+");
    if (code >= award::kPercentZero && code <= award::kPercentZero + 100)
        return QString::number(100 - (code - award::kPercentZero)) + QLatin1Char('%');
    return {};
}

QString AwardBoxText(qint16 code, const CompetitionView& competition)
{
    switch (ScoreKind(code)) {
    case kKindAssigned:
        return QString::number(CodeToAwardedScore(competition, code));
    case kKindPercentage:
        return QString::number(code - award::kPercentZero) + QLatin1Char('%');
    case kKindAverage:
        return code == award::kAverageMinus  ? QStringLiteral("A-")
               : code == award::kAveragePlus ? QStringLiteral("A+")
                                             : QStringLiteral("A");
    case kKindWeighted:
        return QStringLiteral("W");
    default:
        return {};
    }
}

qint16 WeightedScoreMarkerFor(int index)
{
    if (index < 0 || index > 3)
        throw Error::User(QStringLiteral("frmPercentages.WeightedScoreMarkerFor"),
                          QStringLiteral("Illegal control index"));
    return static_cast<qint16>(award::kWeightedFirst + index);
}

void AwardsEntry::Initialise(int board, const QString& scoreText, int ns, int ew, int south, int west, cScoreLine& line)
{
    individual = competition_.Individual();
    const bool imps = result_.Scoring() == ScoringMethod::kImps;
    const std::array<qint16, 4> typed = ReadAwardText(scoreText, competition_.Individual());
    // The order is that of the boxes and codes: index 0 is North or NS, 1 East or EW, 2 South, 3
    // West, and seat numbers are one higher. SetUpBox depends on it.
    competitors_ = {ns, ew, south, west};
    impExample = imps;
    board_ = board;
    // While set, BoxChanged and BoxCommitted do nothing, so loading the boxes does not count as
    // the director's typing.
    busy_ = true;
    Cancelled = false;
    caption = QStringLiteral("Director Awarded Scores for Board ") + QString::number(board);
    if (individual) {
        samePrompt = QStringLiteral("To give E the same award as N, leave the E box blank");
        boxCount = 4;
    } else {
        samePrompt = QStringLiteral("To give EW the same award as NS, leave the EW box blank");
        boxCount = 2;
    }
    line_ = &line;
    for (int seat = 1; seat <= 4; ++seat) {
        const qint16 code = typed[static_cast<size_t>(seat - 1)];
        // A seat the text reaches shows what was typed (a blank box, which takes its
        // partner's award, where the text ends first), over a stored line as on a new
        // one: the same text gives the same awards whatever the line held. Only a seat
        // the text cannot reach keeps the stored line's award.
        qint16 preset = 0;
        if (code != awardentry::kUnreached) {
            // Outside an individual event South and West have no box: the preset chosen here stays
            // in codes_ and OK passes it on unchanged.
            preset = code;
        } else if (line.IsNew) {
            preset = imps ? qint16(0) : award::kAverage;
        } else {
            preset = line.Award(seat);
            // A line that was played holds no award to show, so the average is offered.
            if (preset == award::kPlayed)
                preset = award::kAverage;
        }
        codes_[static_cast<size_t>(seat - 1)] = preset;
    }
    const QStringList names =
        individual ? QStringList{QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"), QStringLiteral("W")}
                   : QStringList{QStringLiteral("NS"), QStringLiteral("EW")};
    // Boxes beyond boxCount are emptied, so nothing is left in them from an earlier call with
    // four.
    for (int i = 0; i < 4; ++i) {
        if (i < boxCount) {
            SetUpBox(i, names.at(i));
        } else {
            prompts[static_cast<size_t>(i)].clear();
            boxes[static_cast<size_t>(i)].SetText(QString());
        }
    }
    typedIn_.fill(false);
    filledIn_.fill(false);
    busy_ = false;
    // Comes after SetUpBox, whose seat names it puts in the reason for a refusal.
    CheckBoxes();
}

// Needs competitors_ and codes_ for box i already set. With no competitor found the prompt still
// closes its bracket: "Award for NS (No )".
void AwardsEntry::SetUpBox(int i, const QString& seatName)
{
    seatNames_[static_cast<size_t>(i)] = seatName;
    const bool ew = i == 1 || i == 3;
    const CompetitorPtr competitor = result_.MakeSureCompetitorExists(competitors_[static_cast<size_t>(i)], ew);
    QString prompt = QStringLiteral("Award for ") + seatName + QStringLiteral(" (No ");
    if (competitor) {
        prompt += competitor->IDString(0);
        const QString name = competitor->Name(false, false, false).trimmed();
        if (!name.isEmpty())
            prompt += QStringLiteral(": ") + name;
    }
    prompts[static_cast<size_t>(i)] = prompt + QLatin1Char(')');
    PlainEditBox& box = boxes[static_cast<size_t>(i)];
    box.SetText(AwardBoxText(codes_[static_cast<size_t>(i)], competition_));
    box.SetSelection(0, 0);
}

// Boxes must be read in rising order, since a blank one copies a code already in read. With 60% in
// North and the rest blank, East and South copy box 0, then West copies East's 60%. An invalid
// code is copied too. Box 0 has no partner to copy, so blank it is invalid.
qint16 AwardsEntry::ReadBox(int i, const std::array<qint16, 4>& read) const
{
    const QString text = boxes[static_cast<size_t>(i)].Text().trimmed();
    // A blank box takes its partner's award: East-West and South take box 0's, West box 1's.
    if (text.isEmpty() && i > 0)
        return read[i == 3 ? 1 : 0];
    return ReadAwardBox(text, i, competition_, result_.Scoring() == ScoringMethod::kImps).code;
}

void AwardsEntry::CheckBoxes()
{
    // Works on a copy: codes_ changes at OK, not while the director types.
    std::array<qint16, 4> read = codes_;
    okWhyNot.clear();
    boxPink.fill(false);
    const bool imps = result_.Scoring() == ScoringMethod::kImps;
    for (int i = 0; i < boxCount; ++i) {
        read[static_cast<size_t>(i)] = ReadBox(i, read);
        if (read[static_cast<size_t>(i)] != kInvalid)
            continue;
        const QString text = boxes[static_cast<size_t>(i)].Text().trimmed();
        // A blank box can hold OK back but is not coloured, as there is no wrong text in it to
        // point at.
        boxPink[static_cast<size_t>(i)] = !text.isEmpty();
        if (okWhyNot.isEmpty())
            okWhyNot = QStringLiteral("Award for ") + seatNames_[static_cast<size_t>(i)] + QStringLiteral(": ")
                       + ReadAwardBox(text, i, competition_, imps).refusal;
    }
    okEnabled = okWhyNot.isEmpty();
}

void AwardsEntry::BoxChanged(int i)
{
    if (busy_ || i < 0 || i >= boxCount)
        return;
    // Emptying a box also counts as typing, so Fill will not put text back into a box the director
    // has cleared.
    typedIn_[static_cast<size_t>(i)] = true;
    filledIn_[static_cast<size_t>(i)] = false;
    CheckBoxes();
}

// Leaves alone a box the director typed in and one that shows a preset from Initialise. A box
// filled earlier may be filled again: when NS goes from 60% to 55%, EW follows from 40% to 45%.
void AwardsEntry::Fill(int partner, const QString& text)
{
    const auto p = static_cast<size_t>(partner);
    if (partner >= boxCount || text.isEmpty() || typedIn_[p])
        return;
    if (!boxes[p].Text().isEmpty() && !filledIn_[p])
        return;
    boxes[p].SetText(text);
    boxes[p].SetSelection(0, 0);
    filledIn_[p] = true;
}

// Acts on typed boxes alone, so passing through a preset or filled box changes no partner.
void AwardsEntry::BoxCommitted(int i)
{
    if (busy_ || i < 0 || i >= boxCount || !typedIn_[static_cast<size_t>(i)])
        return;
    const QString text = boxes[static_cast<size_t>(i)].Text().trimmed();
    const qint16 code =
        text.isEmpty() ? kInvalid : ReadAwardBox(text, i, competition_, result_.Scoring() == ScoringMethod::kImps).code;
    if (code != kInvalid) {
        // The same side's other player takes the same award; the other side its complement.
        QString same = text.toUpper();
        // The text is handed on, not the code: W copied from North to South must read as South's
        // own marker, not as North's.
        same.remove(QLatin1Char(' '));
        if (!individual) {
            if (i == 0)
                Fill(1, AwardComplement(code));
        } else if (i == 0) {
            Fill(2, same);
            Fill(1, AwardComplement(code));
            // West follows East when the dialog filled East: A+ in North gives South A+, East A-
            // and West A-. If the director typed East, leaving East's box fills West.
            if (filledIn_[1])
                Fill(3, boxes[1].Text());
        } else if (i == 1) {
            Fill(3, same);
        }
    }
    CheckBoxes();
}

void AwardsEntry::BoxEntered(int i)
{
    PlainEditBox& box = boxes[static_cast<size_t>(i)];
    // With "60%" the selection is "60", so typing a new number keeps the sign.
    const int length = static_cast<int>(box.Text().size());
    box.SetSelection(0, box.Text().endsWith(QLatin1Char('%')) ? length - 1 : length);
}

bool AwardsEntry::OK(WeightedScoresOpener& weighted)
{
    // OK can be chosen while a box is still being edited, so partners are filled before the boxes
    // are read.
    for (int i = 0; i < boxCount; ++i)
        BoxCommitted(i);
    std::array<qint16, 4> read = codes_;
    for (int i = 0; i < boxCount; ++i)
        read[static_cast<size_t>(i)] = ReadBox(i, read);
    for (int i = 0; i < boxCount; ++i)
        if (read[static_cast<size_t>(i)] == kInvalid)
            return false;
    // Reached when each box has read, so a refused box leaves the old codes in place. The weighted
    // windows below are given the new ones.
    codes_ = read;
    for (int seat = 1; seat <= 4; ++seat) {
        const qint16 code = codes_[static_cast<size_t>(seat - 1)];
        // A blank box that copied its partner's W holds the partner's marker, so the set is opened
        // once, for the seat that owns it.
        if (code != WeightedScoreMarkerFor(seat - 1))
            continue;
        cWeightedScores& set = line_->GetOrCreateWeightedScoresForAward(code, static_cast<qint16>(board_));
        if (!weighted.EditWeightedScores(board_, codes_, seat, competitors_, set))
            return false;
    }
    Cancelled = false;
    return true;
}

qint16 AwardsEntry::Awards(int seat) const
{
    if (seat < 1 || seat > 4)
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("frmPercentages"));
    return codes_[static_cast<size_t>(seat - 1)];
}

}  // namespace qm
