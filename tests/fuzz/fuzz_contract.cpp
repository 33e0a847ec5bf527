// Typed contract-and-result texts: bad input leaves a message, never raises, and a
// contract that parsed reads back the same from its canonical text.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/scoring/Contract.h"

namespace qm::fuzz {

int FuzzContract(const uint8_t* data, size_t size)
{
    cContract contract;
    contract.SetScoreAsString(Text1252(data, size));
    if (!contract.ParsedOK())
        return 0;
    const QString canonical = contract.ToString();
    for (int board = 1; board <= 4; ++board)
        contract.ScoreToNS(board);
    cContract again;
    again.SetScoreAsString(canonical);
    Require(again.ParsedOK(), "a canonical contract text is refused: " + canonical.toStdString());
    Require(again.ToString() == canonical, "a contract changes when its canonical text is read again");
    for (int board = 1; board <= 4; ++board)
        Require(again.ScoreToNS(board) == contract.ScoreToNS(board), "a contract's score changes on reading again");
    return 0;
}

}  // namespace qm::fuzz
