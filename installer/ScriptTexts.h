#pragma once
// The expansion of the install script's texts (script variables, settings values,
// service states, special folders) and the conditions of its conditional sections.

#include "installer/StringList.h"
#include "stringlib/ZelString.h"

#include <cstddef>

namespace qm {

// What an escape asks of the machine it runs on.
class EscapeSources {
public:
    virtual ~EscapeSources() = default;
    // A string value of the settings store under the machine ('L') or user ('U') root,
    // or the default when the key or value is missing or not a string.
    virtual ZelString RegistryText(char section, const ZelString& key, const ZelString& valueName,
                                   const ZelString& defaultText) = 0;
    // "1" when the service runs, else "0".
    virtual ZelString ServiceState(const ZelString& name) = 0;
    // The documents ('M'), program files ('P') or shared documents ('S') folder.
    virtual ZelString SpecialFolder(char letter) = 0;
};

// Answers without the machine: each setting its default, no service running, and one
// folder for every special folder.
class PlainEscapeSources : public EscapeSources {
public:
    explicit PlainEscapeSources(const char* folder = "") : folder_(folder) {}
    ZelString RegistryText(char, const ZelString&, const ZelString&, const ZelString& defaultText) override
    {
        return defaultText;
    }
    ZelString ServiceState(const ZelString&) override { return ZelString("0"); }
    ZelString SpecialFolder(char) override { return folder_; }

private:
    ZelString folder_;
};

// The longest text a record or an expansion may give.
inline constexpr std::size_t kMaxScriptText = 64 * 1024;

// The expanded text; errors are thrown as a ZelString holding the message.
ZelString ExpandEscapes(const ZelString& text, const StringList& variables, EscapeSources& sources);
// The text from position to the next LF (excluded) or the end; position moves past the LF.
ZelString TakeEscapeField(const char* text, std::size_t length, std::size_t& position);

bool EvaluateCondition(const ZelString& text);
bool ParseConditionNumber(const ZelString& text, int* value);

// Sets script variable n (1 to 255), adding empty ones below it as needed.
void SetScriptVariable(StringList& variables, int number, const ZelString& value);

}  // namespace qm
