// Addresses and form-encoded texts.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/foundation/Url.h"

namespace qm::fuzz {

int FuzzUrl(const uint8_t* data, size_t size)
{
    const QString text = Text1252(data, size);
    // Decoding and encoding stay outside Guarded, so an exception from either leaves this function
    // directly; only FromString runs within it.
    cURL::UrlDecode(text);
    cURL::URLEncode(text);
    return Guarded([&] {
        cURL url;
        url.FromString(text);
    });
}

}  // namespace qm::fuzz
