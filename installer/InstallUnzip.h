#pragma once
// Unpacks a zip file into a folder. The archive is outside input: every entry is
// checked before anything is written, and nothing is written outside the folder.

#include <QString>

#include <cstdint>

namespace qm {

class TreeWriter;

struct UnzipLimits {
    std::uint64_t maxTotal = std::uint64_t(1) << 30;  // bytes unpacked in all
    std::uint64_t maxRatio = 200;                     // unpacked to packed, over the whole archive
    std::uint64_t ratioFrom = 1 << 20;                // the ratio is judged from this many bytes on
};

// "" on success, else the reason the archive was refused or could not be unpacked.
// Entries that leave the folder (absolute, ".."), links, and archives that unpack to
// more than the limits allow are refused before anything is written.
// Every folder and file goes through writer (without one, a writer of its own that
// follows no link). Each file unpacked joins the writer's manifest, when it keeps one.
QString UnzipInto(const QString& zipPath, const QString& folder, const UnzipLimits& limits = UnzipLimits(),
                  TreeWriter* writer = nullptr);

}  // namespace qm
