// The installer's texts: its command line (the bytes split at NUL are the arguments),
// and the script's texts up to the first NUL as escapes to expand, a condition to
// judge and fields to take. An expansion gives a text within the script's limit or a
// clean error; a number the condition reads reads back the same when written; the
// fields cover the text; the command line's folders are arguments it was given.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "installer/ScriptTexts.h"
#include "installer/SetupSession.h"
#include "stringlib/ZelString.h"

#include <QStringList>

#include <cstring>

namespace qm::fuzz {
namespace {

void InstallerCommandLine(const QByteArray& bytes)
{
    QStringList arguments;
    for (const QByteArray& piece : bytes.split('\0'))
        arguments << QString::fromUtf8(piece);
    const SetupCommandLine line = SetupCommandLine::Parse(arguments);
    Require(line.prefix.isEmpty() || arguments.contains(line.prefix), "a prefix that was not on the command line");
    Require(line.package.isEmpty() || arguments.contains(line.package), "a package that was not on the command line");
    Require(!line.unattended || arguments.contains(QStringLiteral("--unattended")), "unattended without being told");
}

void InstallerScriptText(const ZelString& text)
{
    StringList variables;
    SetScriptVariable(variables, 1, ZelString("C:\\Quillmark"));
    SetScriptVariable(variables, 3, text);
    PlainEscapeSources sources("/documents");
    try {
        const ZelString expanded = ExpandEscapes(text, variables, sources);
        Require(expanded.Length() <= kMaxScriptText, "an expansion beyond the script's limit");
    } catch (const ZelString&) {
        // a text the script may not hold: refused with its message
    }
    EvaluateCondition(text);
    int value = 0;
    if (ParseConditionNumber(text, &value)) {
        int again = 0;
        const QByteArray written = QByteArray::number(value);
        Require(ParseConditionNumber(ZelString(written.constData()), &again) && again == value,
                "a condition's number reads back otherwise");
    }
    const std::size_t length = text.Length();
    std::size_t covered = 0;
    for (std::size_t position = 0; position < length;) {
        const std::size_t before = position;
        const ZelString field = TakeEscapeField(text.Text(), length, position);
        Require(position > before && position <= length + 1, "a field that does not move on");
        Require(std::strchr(field.Text(), '\n') == nullptr, "a field holding a line end");
        covered += field.Length() + 1;
    }
    Require(length == 0 || covered >= length, "the fields do not cover the text");
}

}  // namespace

int FuzzInstallerTexts(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QByteArray bytes = Bytes(data, size);
        InstallerCommandLine(bytes);
        InstallerScriptText(ZelString(bytes.constData()));
    });
}

}  // namespace qm::fuzz
