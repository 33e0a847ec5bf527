#pragma once
// What the movement generators share: the refusal of settings they cannot build,
// and wrapping a number round a ring of tables, teams or sets.

#include "program/foundation/Keys.h"
#include "program/movements/Movement.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

namespace qm::movegen {

// Raised as the program's own error, with the movement as its source.
inline Error Refusal(const QString& message)
{
    return Error::User(kMovementSource, message);
}

// n wrapped into 1 .. m: 0 gives m, m + 1 gives 1.
inline qint16 Wrap(int n, int m)
{
    return WrapNumber(ToInt16(n, kMovementSource), ToInt16(m, kMovementSource));
}

}  // namespace qm::movegen
