#pragma once
// The block after a results file's records as the fuzz targets feed it. The
// results_extras target's input as a file: the fuzzer's bytes are a results file
// up to the block's trailer (the records, the entries and the 32-bit length of the
// entries), sealed here with the check and the tag as the program writes them.

#include <QByteArray>

namespace qm::fuzz {

// The bytes with the block's check of all but their last four and the tag after them;
// fewer than four bytes stay as they are.
QByteArray SealResultsExtras(const QByteArray& bytes);

// A whole file ending in a block's tag with the block's check made right for what is
// before the trailer, as the program would have written it: the results file's target
// reads a mutated block's entries rather than refusing it for its check.
QByteArray WithBlockCheckMended(const QByteArray& file);

}  // namespace qm::fuzz
