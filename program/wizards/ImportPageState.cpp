/*
 * Turns the page's rover rows into rover definitions and runs the movement file through cMovement,
 * first as a trial and then for real. Check and ImportInto both build their rovers with RoverList,
 * so they accept the same rows. Check works on a scratch movement and returns the fault as text,
 * while ImportInto fills the movement it is given and throws.
 */
#include "program/wizards/ImportPageState.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Text.h"
#include "program/movements/Movement.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <cmath>

namespace qm {

namespace {

// A table number as a movement card holds it.
constexpr int kHighestRoverTable = 9999;

const QString kImportPageSource = QStringLiteral("frmMovementWizard");

}  // namespace

// The file name, start round, move and ImportedName keep their values.
void ImportPageState::Reset(bool barometer)
{
    for (RoverRow& row : Rows)
        row = RoverRow{};
    Barometer = barometer;
}

QStringList ImportPageState::SeatItems(int row)
{
    return {QStringLiteral("No Rover %1").arg(row + 1), QStringLiteral("North/NS"), QStringLiteral("East/EW"),
            QStringLiteral("South"), QStringLiteral("West")};
}

void ImportPageState::RoverTableTyped(int row, const QString& text)
{
    RoverRow& r = Rows.at(static_cast<size_t>(row));
    r.table = text;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Only a row without a rover is changed, so a seat already chosen survives further typing. A
    // text such as "0.4" rounds to 0 and seats nobody.
    if (r.seat == 0 && ok && std::isfinite(value) && RoundHalfEven(value) > 0)
        r.seat = 1;
}

void ImportPageState::RoverSeatChosen(int row, int index)
{
    RoverRow& r = Rows.at(static_cast<size_t>(row));
    r.seat = index;
    if (index == 0)
        r.table.clear();
}

QString ImportPageState::MoveCaption() const
{
    return CountText(MoveUpnTables, QStringLiteral("Table"), QStringLiteral("Tables"), true);
}

std::optional<std::vector<cRoverDef>> ImportPageState::RoverList(QString& error) const
{
    std::vector<cRoverDef> rovers;
    for (int i = 0; i < kRoverRows; ++i) {
        const RoverRow& row = Rows[static_cast<size_t>(i)];
        // Skipped before the table is read, so leftover text in a row without a rover raises no
        // message.
        if (row.seat < 1 || row.seat > 4)
            continue;
        if (const QString refused = RoverTableRefusal(row.table); !refused.isEmpty()) {
            error = QStringLiteral("Rover %1: ").arg(i + 1) + refused;
            return std::nullopt;
        }
        // The value can be taken without a test because RoverTableRefusal has already turned away
        // text that does not read. Blank text is not refused, so it is handled apart, as 0.
        const int table = row.table.trimmed().isEmpty() ? 0 : *ReadCount(row.table, 0, kHighestRoverTable);
        if (table < 1)
            continue;
        for (const cRoverDef& other : rovers)
            if (other.tableNo == table) {
                error = QStringLiteral("You cannot have two rovers at the same table");
                return std::nullopt;
            }
        // The direction is the first letter of the seat's list text: "East/EW" gives "E".
        // Rewording those items would change the rovers made. Start round and move are common to
        // all rows.
        rovers.push_back(cRoverDef{static_cast<qint16>(table), SeatItems(i)[row.seat].left(1).toUpper(),
                                   static_cast<qint16>(RoversStartRound2 ? 2 : 1), static_cast<qint16>(MoveUpnTables)});
    }
    // May be an empty list, which means no rovers and is not a failure; only nullopt is.
    return rovers;
}

QString ImportPageState::RoverTableRefusal(const QString& text)
{
    return text.trimmed().isEmpty() ? QString() : ReadCount(text, 0, kHighestRoverTable).reason;
}

QString ImportPageState::Check(const MovementContext& context)
{
    ImportedName = QStringLiteral("Imported");
    if (FileName.trimmed().isEmpty())
        return QStringLiteral("You must specify a valid import file.");
    QString error;
    const auto rovers = RoverList(error);
    if (!rovers)
        return error;
    if (!FileExists(FileName))
        return QStringLiteral("Import file does not exist");
    try {
        cMovement scratch(context);
        scratch.TryImport(FileName, Barometer, &*rovers);
        // Set before the card is tried, so the file's name for the movement stays even when the
        // card is then refused.
        ImportedName = scratch.MovementName();
        // OK saves the movement as a card: a name or code no card can carry is
        // refused here, not after the director has named the card.
        scratch.MovementCardBytes();
    } catch (const Error& e) {
        return e.description();
    }
    return QString();
}

void ImportPageState::ImportInto(cMovement& movement, Prompter& prompter) const
{
    QString error;
    // Read again from the rows as they are now, not kept from Check.
    const auto rovers = RoverList(error);
    if (!rovers)
        throw Error::User(kImportPageSource, error);
    movement.Import(FileName, Barometer, &*rovers, prompter);
}

}  // namespace qm
