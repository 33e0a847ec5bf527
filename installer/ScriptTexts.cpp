/*
 * Expands the coded texts of an install script and decides its conditions. ExpandEscapes copies
 * the literal stretches and replaces each escape with a script variable or an answer from
 * EscapeSources, taking text arguments through TakeEscapeField. Malformed input and overlong
 * results are thrown as ZelString messages. EvaluateCondition compares numbers when
 * ParseConditionNumber can read both sides, and text otherwise.
 */
#include "installer/ScriptTexts.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace qm {

namespace {

constexpr char kScriptEscape = 0x01;

// The sum is tested before the append, so a result of exactly kMaxScriptText passes and a longer
// one throws with the result unchanged.
void AppendBounded(ZelString& result, const ZelString& value)
{
    if (result.Length() + value.Length() > kMaxScriptText)
        ZelString::ThrowText("Text too long");
    result.AppendString(value);
}

}  // namespace

// Without an LF the field runs to the end and position becomes length, so further calls give empty
// fields. From "K\nV\nD" three calls take K, V and D.
ZelString TakeEscapeField(const char* text, std::size_t length, std::size_t& position)
{
    std::size_t end = position;
    while (end < length && text[end] != '\n')
        ++end;
    ZelString field;
    field.Empty();
    for (std::size_t i = position; i < end; ++i)
        field.AppendChar(text[i]);
    position = end < length ? end + 1 : end;
    return field;
}

ZelString ExpandEscapes(const ZelString& text, const StringList& variables, EscapeSources& sources)
{
    const char* s = text.Text();
    const std::size_t length = text.Length();
    ZelString result;
    result.Empty();
    std::size_t i = 0;
    while (i < length) {
        const char* next = static_cast<const char*>(std::memchr(s + i, kScriptEscape, length - i));
        const std::size_t stop = next ? static_cast<std::size_t>(next - s) : length;
        AppendBounded(result, text.Mid(i, static_cast<int>(stop - i)));
        if (!next)
            break;
        i = stop + 1;
        // The kind is read by position, not searched for, so the bytes 01 01 02 mean variable 2
        // although the kind equals the escape byte. An escape at the very end gets kind 0 and
        // throws. Inserted values are not scanned again.
        const int type = i < length ? static_cast<unsigned char>(s[i++]) : 0;
        if (type == 1) {
            const int number = i < length ? static_cast<unsigned char>(s[i++]) : 0;
            if (number == 0 || number > variables.Count())
                ZelString::ThrowText("Illegal variable reference");
            AppendBounded(result, variables.GetAt(number - 1));
        } else if (type == 2) {
            const char section = i < length ? s[i++] : '\0';
            if (section != 'L' && section != 'U')
                ZelString::ThrowText("Unrecognised registry section.");
            // These stay separate statements because the evaluation order of call arguments is
            // unspecified, and each call moves i past its own field.
            const ZelString key = TakeEscapeField(s, length, i);
            const ZelString value = TakeEscapeField(s, length, i);
            const ZelString fallback = TakeEscapeField(s, length, i);
            AppendBounded(result, sources.RegistryText(section, key, value, fallback));
        } else if (type == 3) {
            AppendBounded(result, sources.ServiceState(TakeEscapeField(s, length, i)));
        } else if (type == 4) {
            const char letter = i < length ? s[i++] : '\0';
            if (letter != 'M' && letter != 'P' && letter != 'S')
                ZelString::ThrowText("Unrecognised folder designation in install file");
            AppendBounded(result, sources.SpecialFolder(letter));
        } else {
            ZelString::ThrowText("Unrecognised escape code");
        }
    }
    return result;
}

// Writes *value only on success. White space inside the text goes too, so "1 0" reads as 10. Both
// forms wrap to 32 bits: 0xFFFFFFFF and 4294967295 each give -1.
bool ParseConditionNumber(const ZelString& text, int* value)
{
    ZelString number(text);
    number.RemoveWhiteSpace();
    number.MakeUpper();
    if (number.StartsWith("0X")) {
        const char* digits = number.Text() + 2;
        if (!*digits)
            return false;
        std::uint32_t built = 0;
        for (const char* p = digits; *p; ++p) {
            if (!std::isxdigit(static_cast<unsigned char>(*p)))
                return false;
            built =
                built * 16
                + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : *p - 'A' + 10);
        }
        *value = static_cast<int>(built);
        return true;
    }
    // The number reader takes a sign but gives the digits' value alone: a minus sign
    // is applied here, so that "-1<0" holds.
    const bool negative = number.StartsWithChar('-');
    try {
        const double read = (negative ? -1 : 1) * number.TakeNumber(ZelString::kAllowSign | ZelString::kStrict);
        if (!std::isfinite(read))
            return false;
        // Keep the low 32 bits of the integer part, as the hexadecimal form does.
        const double whole = std::trunc(std::fmod(read, 4294967296.0));
        *value = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)));
        return true;
    } catch (const ZelString&) {
        return false;
    }
}

bool EvaluateCondition(const ZelString& text)
{
    const char* s = text.Text();
    // The first operator found splits the text. "10>9" holds because both sides are numbers;
    // compared as text it would not.
    const char* op = std::strpbrk(s, "=<>");
    if (op) {
        ZelString left = text.Left(static_cast<std::size_t>(op - s));
        ZelString right(op + 1);
        left.Trim();
        right.Trim();
        int a = 0, b = 0;
        int order = 0;
        if (ParseConditionNumber(left, &a) && ParseConditionNumber(right, &b))
            order = a < b ? -1 : a > b ? 1 : 0;
        else
            order = strcasecmp(left.Text(), right.Text());
        return *op == '<' ? order < 0 : *op == '>' ? order > 0 : order == 0;
    }
    int value = 0;
    if (ParseConditionNumber(text, &value))
        return value != 0;
    ZelString trimmed(text);
    trimmed.Trim();
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(trimmed.Text()[0])));
    return first == 'T' || first == 'Y';
}

void SetScriptVariable(StringList& variables, int number, const ZelString& value)
{
    // A variable escape carries its number in one byte and refuses 0, hence this range; other
    // numbers are ignored without an error.
    if (number < 1 || number > 255)
        return;
    while (variables.Count() < number)
        variables.Add(ZelString(""));
    variables.SetAt(number - 1, value);
}

}  // namespace qm
