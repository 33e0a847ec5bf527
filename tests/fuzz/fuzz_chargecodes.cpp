// The charge-codes file a club keeps beside the program: one code and its description
// a line. Every code read is one word, never empty, and a description never starts
// with a blank.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "program/files/P2PReportInfo.h"

namespace qm::fuzz {

int FuzzChargeCodes(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        for (const cP2PChargeCode& code : P2PReportInfo::ParseChargeCodes(Bytes(data, size), nullptr)) {
            Require(!code.Code.isEmpty(), "a charge code read empty");
            Require(!code.Code.contains(u' ') && !code.Code.contains(u'\n'), "a charge code read with a blank");
            Require(!code.Description.startsWith(u' '), "a charge-code description starts with a blank");
        }
    });
}

}  // namespace qm::fuzz
