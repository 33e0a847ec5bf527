// The string class's number parsing: the first byte holds the option bits, the
// second the number of decimals allowed; the rest is the text. Its errors are
// thrown as a string of its own.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "stringlib/ZelString.h"

#include <string>

namespace qm::fuzz {

int FuzzZelNumber(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const unsigned options = data[0] & 0x1F;
    const int decimals = data[1] % 12;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    ZelString text(bytes.c_str());
    try {
        std::size_t used = 0;
        text.ParseNumber(options, 7, 1000, decimals, &used);
        Require(used <= bytes.size(), "more characters used than the text holds");
        ZelString copy(text);
        copy.TakeNumber(options, 7, 1000, decimals);
    } catch (const ZelString&) {
    }
    return 0;
}

}  // namespace qm::fuzz
