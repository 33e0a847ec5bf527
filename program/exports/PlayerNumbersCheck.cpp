/*
 * Builds one grid row per player with the national number and rate flag held for them, compares
 * those numbers with the membership store, and writes the rows back to the competitors. Initialise
 * fills the rows and passes each through CheckRow, which may replace a number or find a missing
 * one and hands it to StoreNumber for the competitor as well. Headers and Cell present the rows as
 * a grid, and OK copies them back, so Initialise has to run first. The answer about differing
 * numbers and the name-search flag last for one Initialise run.
 */
#include "program/exports/PlayerNumbersCheck.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"

namespace qm {

namespace {

// A stored number counts only when its leading digits have a value: "0", "-" and ""
// are no number.
QString PlayerNumbersStoredNumber(const QString& stored)
{
    const QString number = stored.trimmed();
    qsizetype digits = 0;
    while (digits < number.size() && number[digits].isDigit())
        ++digits;
    // One nonzero leading digit is enough for the whole text to be returned: "0123" stays "0123"
    // and "12A" stays "12A", while "000" and "A12" give an empty string.
    for (qsizetype i = 0; i < digits; ++i)
        if (number[i] != QLatin1Char('0'))
            return number;
    return QString();
}

// A number as filed: a dash is the director's word that the player has none, and is
// kept as such; any other text counts as PlayerNumbersStoredNumber reads it.
QString PlayerNumbersFiledNumber(const QString& filed)
{
    const QString number = filed.trimmed();
    return number == QLatin1String("-") ? number : PlayerNumbersStoredNumber(number);
}

// Empty text gives false, so OK reads a blank rate cell as rated.
bool PlayerNumbersStartsWithN(const QString& text)
{
    return text.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
}

}  // namespace

QStringList PlayerNumbersCheck::Headers() const
{
    // The order must match the column tests in Cell and the indexes from NumberColumn and
    // RateColumnIndex. With both optional columns the number is at 3 and the rate at 4; without
    // the club column they move to 2 and 3.
    QStringList headers{competitorTitle_, QStringLiteral("Name")};
    if (clubMemberColumn_)
        headers << QStringLiteral("Club Member");
    headers << QStringLiteral("EBU Number");
    if (showRate_)
        headers << QStringLiteral("Rate");
    return headers;
}

QString PlayerNumbersCheck::Cell(int row, int column) const
{
    // Row 1 reads rows[0]. Row 0 would wrap to a huge index and make at() throw, so callers must
    // take header text from Headers.
    const PlayerNumberRow& r = rows.at(static_cast<size_t>(row - 1));
    if (column == 0)
        return r.identity;
    if (column == 1)
        return r.name;
    if (clubMemberColumn_ && column == 2)
        return r.clubMember;
    if (column == NumberColumn())
        return r.number;
    if (column == RateColumnIndex())
        return r.rate;
    return QString();
}

QString PlayerNumbersCheck::NumberFromNameSearch(Membership& membership, const QString& name)
{
    // The first word is the first name and the rest form the surname: "Anna van Dam" searches for
    // "Anna" and "van Dam".
    const QStringList words = CollapseWhitespace(name, true).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.first().size() < 2)
        return QString();
    const QString surname = words.mid(1).join(QLatin1Char(' '));
    if (surname.size() < 2)
        return QString();
    const std::vector<NationalRecord> matches = membership.SearchEBUList(words.first(), surname);
    return matches.size() == 1 ? matches.front().number : QString();
}

// Changes row and competitor together, without waiting for OK, so the number stays on the
// competitor even if OK is not called.
void PlayerNumbersCheck::StoreNumber(PlayerNumberRow& row, const QString& number) const
{
    row.number = number;
    row.competitor->SetEBUNumber(row.secondPlayer, number);
}

void PlayerNumbersCheck::CheckRow(PlayerNumberRow& row, qint32 id, const PlayerNumbersSources& sources,
                                  bool checkDatabase)
{
    Membership& membership = *sources.membership;
    if (!checkDatabase)
        return;
    // An id of -1 means the player has no membership record, so there is no stored number to
    // compare.
    if (!row.number.isEmpty() && id != -1) {
        const QString stored = membership.GetEBUNumber(id).trimmed();
        // A member without a number in the store keeps the number the file holds.
        if (stored.isEmpty() || stored == row.number)
            return;
        if (sources.trace && (!row.secondPlayer || replaceAnswer_ == 0))
            sources.trace->TraceLine(QStringLiteral("EBU Number mis-match: ") + row.name + QStringLiteral(", file=")
                                     + row.number + QStringLiteral(", database=") + stored);
        // The question is put at the first difference only; later rows of the same run reuse the
        // answer, 1 to replace and 2 to keep.
        if (replaceAnswer_ == 0)
            replaceAnswer_ =
                sources.prompter->ask(QStringLiteral("EBU Numbers differ in Membership database"),
                                      QStringLiteral("Some players' EBU numbers do not match the details in the "
                                                     "membership database. Do you want to replace the EBU numbers in "
                                                     "the results file with the numbers from the membership "
                                                     "database?"),
                                      MsgIcon::Question, MsgButtons::YesNo)
                        == MsgAnswer::Yes
                    ? 1
                    : 2;
        if (replaceAnswer_ == 1)
            StoreNumber(row, stored);
        return;
    }
    if (!row.number.isEmpty())
        return;
    QString found;
    // Without a membership id only the name can lead to a number, and that search runs only in
    // database mode. The flag set here makes Initialise return false even if no number is missing.
    if (id == -1) {
        if (membership.DatabaseMode()) {
            found = NumberFromNameSearch(membership, row.name);
            if (!found.isEmpty())
                lookedUpByName_ = true;
        }
    } else {
        found = PlayerNumbersStoredNumber(membership.GetEBUNumber(id));
    }
    if (found.isEmpty())
        return;
    StoreNumber(row, found);
    if (sources.fileChanged)
        sources.fileChanged();
}

bool PlayerNumbersCheck::Initialise(const PlayerNumbersSources& sources, bool showRate, bool checkDatabase)
{
    Cancelled = true;
    replaceAnswer_ = 0;
    lookedUpByName_ = false;
    rows.clear();
    showRate_ = showRate;
    clubMemberColumn_ = sources.membership->DatabaseMode();
    const cCompetition& competition = sources.result->competition();
    competitorTitle_ = competition.CompetitorTitle(true);
    const bool individual = competition.Individual();
    bool result = true;
    for (const CompetitorPtr& c : sources.result->GetCompetitorSet(1, 0, 0, -1, true)) {
        for (const bool second : {false, true}) {
            if (second && individual)
                break;
            PlayerNumberRow row;
            row.competitor = c;
            row.secondPlayer = second;
            row.identity = c->IDString(0);
            row.name = second ? c->Player2Name : c->Player1Name;
            const qint32 id = second ? c->Player2ID() : c->Player1ID();
            row.clubMember = id == -1 ? QStringLiteral("No") : QStringLiteral("Yes");
            row.number = PlayerNumbersFiledNumber(second ? c->Player2NationalNumber : c->Player1NationalNumber);
            CheckRow(row, id, sources, checkDatabase);
            // Tested after CheckRow, so a number just found there counts as present. A filed dash
            // is not empty and counts too.
            if (row.number.isEmpty())
                result = false;
            row.rate = (second ? c->RatePlayer2 : c->RatePlayer1) ? QStringLiteral("Yes") : QStringLiteral("No");
            rows.push_back(std::move(row));
        }
    }
    return result && !lookedUpByName_;
}

void PlayerNumbersCheck::OK()
{
    // Numbers are written back unchecked. Without the rate column the competitors' rate flags are
    // left alone.
    for (PlayerNumberRow& row : rows) {
        row.competitor->SetEBUNumber(row.secondPlayer, row.number);
        if (showRate_)
            (row.secondPlayer ? row.competitor->RatePlayer2 : row.competitor->RatePlayer1) =
                !PlayerNumbersStartsWithN(row.rate);
    }
    Cancelled = false;
}

}  // namespace qm
