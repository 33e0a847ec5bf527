#pragma once
// Shared pieces of the fuzz targets. Each target is one entry function
//   int Fuzz<Name>(const uint8_t* data, size_t size)
// that feeds the bytes to one reader. A clean qm::Error (or the string class's own
// thrown text) is the reader doing its job; anything else is a fault: a crash or a
// sanitizer report ends the process, and a broken promise (a read-write-read round
// trip that changes what was read) raises FuzzFault, which libFuzzer reports as a
// crash and the corpus replay test as a failure naming the file.

#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace qm::fuzz {

struct FuzzFault : std::logic_error {
    using std::logic_error::logic_error;
};

inline void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw FuzzFault(what);
}

// The one instance of a target's world, made at its first input and kept for the process:
// never destroyed, as Qt's statics go first.
template <class World>
World& ProcessWorld()
{
    static World* const world = new World;
    return *world;
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The bytes as Windows-1252 text, one character per byte, as the program's text
// readers see a file.
QString Text1252(const uint8_t* data, size_t size);

// Runs the read; a qm::Error is a clean refusal.
template <class F>
int Guarded(F&& read)
{
    try {
        read();
    } catch (const Error&) {
    }
    return 0;
}

// A folder that lives as long as the process, for readers that need files.
const QTemporaryDir& ScratchFolder();
QString ScratchPath(const QString& name);

// A clock that always reads the same time.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
    QDateTime now() const override { return time_; }
    qint64 ticksMs() const override { return 0; }

private:
    QDateTime time_;
};

// Answers every question with the button that stops or declines.
class QuietPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override;
};

// A QuietPrompter that counts the questions and warnings.
class CountingPrompter : public QuietPrompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        ++told;
        return QuietPrompter::ask(message);
    }
    int told = 0;
};

}  // namespace qm::fuzz
