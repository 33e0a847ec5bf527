#pragma once
// ZelString: the 8-bit text type of the installer and the native components. One
// zero-terminated UTF-8 text in a heap buffer that grows in steps of a granularity,
// with a case flag that the plain comparisons and Search follow. Conversion to and
// from QString is explicit. Number-parsing errors are thrown as a ZelString holding
// the message.

#include "platform/Settings.h"
#include "stringlib/MemoryBlock.h"

#include <QString>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace qm {

class ZelString {
public:
    // Option bits of Search.
    enum SearchOption : unsigned {
        kTrimHead = 1,       // trim the head handed out
        kTrimRest = 2,       // trim what is left
        kIgnoreCase = 4,     // ignore case whatever the case flag
        kMatchCase = 8,      // respect case whatever the case flag
        kDropDelimiter = 16  // remove the delimiter as well
    };
    // Option bits of ParseNumber and TakeNumber.
    enum NumberOption : unsigned {
        kAllowSign = 1,     // one leading "+"
        kCheckMaximum = 2,  // the value may not exceed the maximum
        kReportUsed = 4,    // report the characters used
        kStrict = 8,        // illegal characters and trailing text are errors
        kLenient = 16       // no number gives the default
    };
    // Registry value types understood by ReadRegistry and WriteRegistry.
    enum : int { kRegSz = 1, kRegExpandSz = 2 };

    ZelString() = default;
    ZelString(const char* text);  // NOLINT: a C text converts implicitly, as a literal would
    explicit ZelString(const QString& text);
    ZelString(const ZelString& other);
    ZelString(ZelString&& other) noexcept;
    ZelString& operator=(const ZelString& other);
    ZelString& operator=(ZelString&& other) noexcept;
    ~ZelString();

    // Frees the buffer; the string reads as empty afterwards.
    void Release();

    // ---- Storage and access ----
    void Assign(const char* text);              // null: empty
    void AssignString(const ZelString& other);  // text and case flag
    // Converts count UTF-16 units (count < 0: up to the terminator); returns the bytes stored.
    int AssignWide(const char16_t* text, int count);
    void AssignQString(const QString& text);
    QString ToQString() const;

    bool Reserve(std::size_t n);
    bool EnsureSize(std::size_t n) { return Reserve(n); }
    void Empty();

    const char* Text() const { return buffer_ ? buffer_ : ""; }
    char* Buffer();
    char* GetBuffer(std::size_t n);
    void Terminate();

    std::size_t Length() const;
    char LastChar() const;
    bool IsEmpty(bool whiteCountsAsEmpty = false) const;

    bool caseSensitive() const { return caseSensitive_; }
    void setCaseSensitive(bool on) { caseSensitive_ = on; }
    std::size_t granularity() const { return granularity_; }
    void setGranularity(std::size_t g) { granularity_ = g == 0 ? 1 : g; }
    std::size_t capacity() const { return capacity_; }
    std::size_t reservedLength() const { return reserved_; }
    bool hasBuffer() const { return buffer_ != nullptr; }

    // ---- Building ----
    void Append(const char* text);
    void AppendString(const ZelString& other) { Append(other.Text()); }
    void AppendChar(char c);
    void AppendUnsigned(std::uint32_t value);
    void AppendSigned(std::int32_t value);
    void AppendUnsigned64(std::uint64_t value);
    void Prepend(const char* text);
    void PrependString(const ZelString& other) { Prepend(other.Text()); }
    void PrependChar(char c);

    // Replaces the text by the formatted output; returns the characters written,
    // or -1 (text unchanged) when the format fails or no memory is left. The size
    // prefix "I64" ("%I64d", "%I64u", "%I64x") takes a 64-bit integer.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int FormatArgs(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // Two upper-case hexadecimal digits per byte, after the text or in its place;
    // returns a copy of the whole string.
    ZelString HexOfBytes(const void* bytes, std::size_t count, bool append = false);
    // The eight digits of a 32-bit value, most significant first.
    ZelString HexOfNumber(std::uint32_t value, bool append = false);

    void AssignSystemError(int code);  // the system's text, "" when it has none
    void AssignLastError();            // the same for errno

    void MakeLower();
    void MakeUpper();

    // ---- Comparison and search ----
    bool Equals(const char* text) const;
    bool NotEquals(const char* text) const { return !Equals(text); }
    bool NotEqualsString(const ZelString& other) const { return !Equals(other.Text()); }
    bool GreaterThan(const char* text) const;

    bool StartsWith(const char* text, bool caseSensitive = true) const;
    bool StartsWithChar(char c, bool caseSensitive = true) const;
    bool EndsWith(const char* text, bool caseSensitive = true) const;
    bool EndsWithChar(char c, bool caseSensitive = true) const;
    bool IsAbbreviationOf(const char* word, std::size_t minimumLength) const;

    // Position of the first occurrence, or the length when there is none.
    std::size_t FindChar(char c, bool caseSensitive = true) const;
    std::size_t Find(const char* text, bool caseSensitive = true) const;

    // Cuts the first field, up to the delimiter outside quotes, off the text.
    bool Search(char delimiter, ZelString* head, unsigned options = 0, const char* quotes = nullptr);

    // atMost < 0: all; 0: none; n: at most n. Return the count replaced.
    int ReplaceChar(char from, char to, bool caseSensitive = true, int atMost = -1);
    int Replace(const char* find, const char* replacement, bool caseSensitive = true, int atMost = -1);

    // ---- Cutting and trimming ----
    void TrimLeft();
    void TrimRight();
    void Trim();
    void RemoveWhiteSpace();
    void CollapseWhiteSpace();
    void DropLeft(int n, bool trim = false);
    void DropRight(int n, bool trim = false);
    void Truncate(std::size_t position, bool trim = false);
    ZelString Left(std::size_t n) const;
    ZelString Mid(std::size_t start, int count = -1) const;
    void SetAt(std::size_t position, char c, bool pad = false);

    // ---- Registry (the settings store) ----
    // The text of a string value, or the default when the key or value is missing
    // or not a string. typeOut receives kRegSz for a string value, else 0.
    void ReadRegistry(const SettingsStore& store, Hive root, const QString& subKey, const QString& valueName,
                      const char* defaultText, int* typeOut = nullptr);
    // Stores the text as a string value (kRegSz or kRegExpandSz); false when it
    // cannot be stored.
    bool WriteRegistry(SettingsStore& store, Hive root, const QString& subKey, const QString& valueName,
                       int valueType = kRegSz) const;

    // ---- Numbers ----
    // Reads a decimal number at the start of the text; errors are thrown as a ZelString.
    double ParseNumber(unsigned options = 0, double defaultValue = 0, double maximum = 0, int maxDecimals = 0,
                       std::size_t* charactersUsed = nullptr) const;
    // ParseNumber, then removes the characters used (reported only with kReportUsed).
    double TakeNumber(unsigned options = 0, double defaultValue = 0, double maximum = 0, int maxDecimals = 0);

    [[noreturn]] static void ThrowText(const char* text);

private:
    char* ensureBuffer();
    void assignBytes(const char* text, std::size_t n);
    bool aliases(const char* p) const { return buffer_ && p >= buffer_ && p < buffer_ + capacity_; }
    void insertAt(std::size_t position, const char* text, std::size_t count);
    bool charEquals(char a, char b, bool caseSensitive) const;
    bool affixMatches(const char* text, bool atEnd, bool caseSensitive) const;

    bool caseSensitive_ = true;
    char* buffer_ = nullptr;
    std::size_t granularity_ = 1;
    std::size_t capacity_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace qm
