/*
 * Keeps a byte string in one malloc block and builds, searches, cuts and parses it in place.
 * Writers that may lengthen the text call Reserve first, and since Reserve may replace the block,
 * a pointer from Buffer or GetBuffer holds only until the next such call. reserved_ is the space
 * last asked for and bounds what Length sees; capacity_ is the true block size and is never
 * smaller. A caller that fills the whole reserve leaves the text without a zero, which is why
 * Length stops at reserved_ and Terminate exists. If Reserve fails, the text stays as it was.
 */
#include "stringlib/ZelString.h"

#include "platform/Error.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace qm {

namespace {

unsigned char Lower(char c)
{
    // The cast matters: tolower is undefined for negative values, which a plain char holds for
    // bytes above 127 where char is signed.
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Compares like strcmp, folding case when asked.
int Compare(const char* a, const char* b, bool caseSensitive)
{
    for (;; ++a, ++b) {
        const unsigned char ca = caseSensitive ? static_cast<unsigned char>(*a) : Lower(*a);
        const unsigned char cb = caseSensitive ? static_cast<unsigned char>(*b) : Lower(*b);
        // Bytes compare as unsigned, so those above 127 sort after ASCII.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

bool SameBytes(const char* a, const char* b, std::size_t n, bool caseSensitive)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (caseSensitive ? a[i] != b[i] : Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

std::string LowerCopy(const char* text, std::size_t n)
{
    std::string s(text, n);
    for (char& c : s)
        c = static_cast<char>(Lower(c));
    return s;
}

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

// ---- Construction ----

ZelString::ZelString(const char* text)
{
    Assign(text);
}

ZelString::ZelString(const QString& text)
{
    AssignQString(text);
}

ZelString::ZelString(const ZelString& other) : caseSensitive_(other.caseSensitive_), granularity_(other.granularity_)
{
    // A source without a buffer gives a copy without one, so the difference between no buffer and
    // empty text survives copying.
    if (other.buffer_)
        assignBytes(other.buffer_, other.Length());
}

// Takes over the block and leaves the source with no buffer and zero sizes, so its destructor
// frees nothing and it can be assigned again.
ZelString::ZelString(ZelString&& other) noexcept
    : caseSensitive_(other.caseSensitive_), buffer_(std::exchange(other.buffer_, nullptr)),
      granularity_(other.granularity_), capacity_(std::exchange(other.capacity_, 0)),
      reserved_(std::exchange(other.reserved_, 0))
{}

ZelString& ZelString::operator=(const ZelString& other)
{
    if (this != &other) {
        caseSensitive_ = other.caseSensitive_;
        granularity_ = other.granularity_;
        if (other.buffer_)
            assignBytes(other.buffer_, other.Length());
        else
            Assign(nullptr);
    }
    return *this;
}

ZelString& ZelString::operator=(ZelString&& other) noexcept
{
    if (this != &other) {
        // The old block must go before buffer_ is overwritten, or nothing would point to it any
        // more.
        std::free(buffer_);
        caseSensitive_ = other.caseSensitive_;
        granularity_ = other.granularity_;
        buffer_ = std::exchange(other.buffer_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        reserved_ = std::exchange(other.reserved_, 0);
    }
    return *this;
}

ZelString::~ZelString()
{
    std::free(buffer_);
}

// Gives the memory back, unlike Empty, which keeps the block for reuse. The zeroed sizes must go
// with the null buffer, since Reserve trusts capacity_ to tell whether a block is there.
void ZelString::Release()
{
    std::free(buffer_);
    buffer_ = nullptr;
    capacity_ = 0;
    reserved_ = 0;
}

// ---- Storage ----

bool ZelString::Reserve(std::size_t n)
{
    // Granularity rounds only the block, while reserved_ keeps n itself. With granularity 16,
    // Reserve(6) allocates 16 bytes, and a later Reserve(10) fits without moving.
    std::size_t size = 0;
    if (!RoundAllocation(n, granularity_, &size))
        return false;  // too large: the string keeps its buffer and its text
    // A smaller request only lowers reserved_. Length then sees no further than n bytes, though
    // the bytes beyond stay in the block.
    if (size <= capacity_) {
        reserved_ = n;
        return true;
    }
    char* block = static_cast<char*>(std::malloc(size));
    if (!block)
        return false;
    // The whole old block is copied, not just the reserved part, and it is freed only afterwards,
    // so a failed malloc above loses nothing.
    if (buffer_)
        std::memcpy(block, buffer_, capacity_);
    else
        block[0] = '\0';
    std::free(buffer_);
    buffer_ = block;
    capacity_ = size;
    reserved_ = n;
    return true;
}

char* ZelString::ensureBuffer()
{
    // Returns null only when there was no buffer and none could be allocated.
    if (!buffer_ && Reserve(1))
        buffer_[0] = '\0';
    return buffer_;
}

void ZelString::Empty()
{
    if (Reserve(1))
        buffer_[0] = '\0';
}

char* ZelString::Buffer()
{
    return ensureBuffer();
}

char* ZelString::GetBuffer(std::size_t n)
{
    // The caller may write n bytes and should count its own zero among them. After filling all n
    // with text, Terminate must add one before the text is used as a C string.
    if (n > 0) {
        if (!Reserve(n))
            return nullptr;
        return buffer_;
    }
    return ensureBuffer();
}

void ZelString::Terminate()
{
    if (!buffer_) {
        ensureBuffer();
        return;
    }
    // Looks for a zero within the reserve only. After GetBuffer(4) filled with "abcd" there is
    // none, so the reserve grows to 5 and the zero goes to index 4.
    if (std::memchr(buffer_, 0, reserved_) == nullptr) {
        const std::size_t end = reserved_;
        if (Reserve(end + 1))
            buffer_[end] = '\0';
    }
}

std::size_t ZelString::Length() const
{
    // The bound keeps the scan inside the reserve when no zero is there; without a buffer the
    // length is 0.
    return buffer_ ? strnlen(buffer_, reserved_) : 0;
}

char ZelString::LastChar() const
{
    const std::size_t n = Length();
    return n ? buffer_[n - 1] : '\0';
}

bool ZelString::IsEmpty(bool whiteCountsAsEmpty) const
{
    const std::size_t n = Length();
    if (n == 0)
        return true;
    if (!whiteCountsAsEmpty)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsSpace(buffer_[i]))
            return false;
    }
    return true;
}

void ZelString::Assign(const char* text)
{
    if (!text || !*text) {
        // Null on a string without a buffer leaves it without one, while "" creates an empty
        // buffer.
        if (buffer_ || text)
            Empty();
        return;
    }
    assignBytes(text, std::strlen(text));
}

void ZelString::assignBytes(const char* text, std::size_t n)
{
    // A text inside this buffer is shorter than the capacity, so it never moves here.
    if (!Reserve(n + 1))
        return;
    // The source may lie in this same buffer and overlap the target, which memcpy does not allow.
    std::memmove(buffer_, text, n);
    buffer_[n] = '\0';
}

void ZelString::AssignString(const ZelString& other)
{
    if (this == &other)
        return;
    // Takes the case setting along but keeps its own granularity, where operator= takes both.
    caseSensitive_ = other.caseSensitive_;
    assignBytes(other.Text(), other.Length());
}

int ZelString::AssignWide(const char16_t* text, int count)
{
    if (!text) {
        Empty();
        return 0;
    }
    // A negative count means the text ends at its zero; otherwise count is in 16-bit units.
    const QString wide = count < 0 ? QString::fromUtf16(text) : QString::fromUtf16(text, count);
    const QByteArray bytes = wide.toUtf8();
    Assign(bytes.constData());
    // The result counts UTF-8 bytes, not the units passed in, so a single "é" returns 2.
    return static_cast<int>(bytes.size());
}

void ZelString::AssignQString(const QString& text)
{
    Assign(text.toUtf8().constData());
}

QString ZelString::ToQString() const
{
    // The length is passed on because the buffer may have no terminating zero.
    return QString::fromUtf8(Text(), static_cast<qsizetype>(Length()));
}

// ---- Building ----

void ZelString::insertAt(std::size_t position, const char* text, std::size_t count)
{
    const std::size_t n = Length();
    std::string copy;
    if (aliases(text)) {  // the buffer may move below
        copy.assign(text, count);
        text = copy.data();
    }
    if (!Reserve(n + count + 1))
        return;
    // Moves the tail first to open a gap. Inserting "bc" at 1 in "ad" shifts "d" from 1 to 3,
    // fills 1 and 2, and puts the zero at 4. The position must not exceed the length, or n -
    // position would wrap.
    std::memmove(buffer_ + position + count, buffer_ + position, n - position);
    std::memcpy(buffer_ + position, text, count);
    buffer_[n + count] = '\0';
}

void ZelString::Append(const char* text)
{
    if (!text)
        return;
    ensureBuffer();
    insertAt(Length(), text, std::strlen(text));
}

void ZelString::AppendChar(char c)
{
    ensureBuffer();
    insertAt(Length(), &c, 1);
}

void ZelString::AppendUnsigned(std::uint32_t value)
{
    const std::size_t n = Length();
    // The largest value, 4294967295, has 10 digits, and the zero makes 11.
    if (ensureBuffer() && Reserve(n + 11))
        std::snprintf(buffer_ + n, 11, "%u", static_cast<unsigned>(value));
}

void ZelString::AppendSigned(std::int32_t value)
{
    const std::size_t n = Length();
    // One more than the unsigned form needs, for the minus sign of -2147483648.
    if (ensureBuffer() && Reserve(n + 12))
        std::snprintf(buffer_ + n, 12, "%i", static_cast<int>(value));
}

void ZelString::AppendUnsigned64(std::uint64_t value)
{
    const std::size_t n = Length();
    // The largest 64-bit value has 20 digits, plus the zero.
    if (ensureBuffer() && Reserve(n + 21))
        std::snprintf(buffer_ + n, 21, "%llu", static_cast<unsigned long long>(value));
}

void ZelString::Prepend(const char* text)
{
    if (!text || !*text)
        return;
    if (Length() == 0) {
        Assign(text);
        return;
    }
    insertAt(0, text, std::strlen(text));
}

void ZelString::PrependChar(char c)
{
    // A zero character makes an empty text here, which Prepend ignores.
    const char text[2] = {c, '\0'};
    Prepend(text);
}

int ZelString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = FormatArgs(format, args);
    va_end(args);
    return n;
}

namespace {

// The format with each "I64" size prefix written as the C library's "ll". Everything
// else is passed on as it stands.
std::string WithLibrarySizePrefixes(const char* format)
{
    std::string out;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        // A doubled percent sign is copied as a pair, so that in "%%I64d" the text after it is not
        // taken for a size prefix.
        if (*p == '%') {
            out += *p++;
            continue;
        }
        // strchr also finds the terminating zero, so *p is tested first or the loop would run past
        // the end of the format.
        while (*p && std::strchr("#*+- 0", *p))
            out += *p++;
        while (*p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '*'))
            out += *p++;
        if (*p == '.') {
            out += *p++;
            while (*p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '*'))
                out += *p++;
        }
        // The prefix can stand only after flags, width and precision: "%08I64X" becomes "%08llX".
        // The conversion letter is then copied as plain text by the outer loop.
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            out += "ll";
            p += 3;
        }
    }
    return out;
}

}  // namespace

int ZelString::FormatArgs(const char* format, va_list args)
{
    if (!format)
        return -1;
    const std::string libraryFormat = WithLibrarySizePrefixes(format);
    va_list measure;
    // vsnprintf uses up the list it is given, so measuring works on a copy and args stays good for
    // the printing.
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, libraryFormat.c_str(), measure);
    va_end(measure);
    if (needed < 0)
        return -1;
    // Printed apart first: an argument may be this string's own text.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    const int written = std::vsnprintf(out.data(), out.size(), libraryFormat.c_str(), args);
    // On failure the former text is still in place, since nothing has been written to the buffer
    // yet.
    if (written < 0 || !Reserve(static_cast<std::size_t>(needed) + 1))
        return -1;
    std::memcpy(buffer_, out.data(), static_cast<std::size_t>(needed) + 1);
    return written;
}

ZelString ZelString::HexOfBytes(const void* bytes, std::size_t count, bool append)
{
    // Without append the digits overwrite the text from the start. Either way this string itself
    // changes, and the return value is a copy of it.
    const std::size_t start = append ? Length() : 0;
    ensureBuffer();
    // The limit on count keeps 2 * count from wrapping before Reserve sees it.
    if (count > kMaxAllocation / 2 || !Reserve(start + 2 * count + 1))
        return *this;
    const auto* b = static_cast<const unsigned char*>(bytes);
    char* out = buffer_ + start;
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = kHexDigits[b[i] >> 4];
        *out++ = kHexDigits[b[i] & 0x0F];
    }
    *out = '\0';
    return *this;
}

ZelString ZelString::HexOfNumber(std::uint32_t value, bool append)
{
    // Highest byte first, so the digits read as the number does: 0x1A2B gives "00001A2B", eight
    // digits in every case.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    return HexOfBytes(bytes, sizeof bytes, append);
}

// A code without a text of its own leaves the string empty.
void ZelString::AssignSystemError(int code)
{
    char text[256];
    text[0] = '\0';
    // The GNU form returns the text, which may or may not be in the array given.
    const char* message = strerror_r(code, text, sizeof text);
    // The C library names a code it does not know "Unknown error <n>": it has no text.
    if (!message || std::strncmp(message, "Unknown error", 13) == 0)
        message = "";
    Assign(message);
}

void ZelString::AssignLastError()
{
    // errno is read before anything else runs, as later library calls could change it.
    AssignSystemError(errno);
}

void ZelString::MakeLower()
{
    const std::size_t n = Length();
    // Goes byte by byte under the C library's current locale and never changes the length.
    for (std::size_t i = 0; i < n; ++i)
        buffer_[i] = static_cast<char>(Lower(buffer_[i]));
}

void ZelString::MakeUpper()
{
    const std::size_t n = Length();
    for (std::size_t i = 0; i < n; ++i)
        buffer_[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer_[i])));
}

// ---- Comparison and search ----

bool ZelString::charEquals(char a, char b, bool caseSensitive) const
{
    return caseSensitive ? a == b : Lower(a) == Lower(b);
}

bool ZelString::Equals(const char* text) const
{
    // Null counts as empty text. Case follows the string's own setting here, while the prefix and
    // suffix tests take theirs from the caller.
    return Compare(Text(), text ? text : "", caseSensitive_) == 0;
}

bool ZelString::GreaterThan(const char* text) const
{
    return Compare(Text(), text ? text : "", caseSensitive_) > 0;
}

bool ZelString::affixMatches(const char* text, bool atEnd, bool caseSensitive) const
{
    // An empty text always matches; a string without a buffer matches nothing else.
    if (!text || !*text)
        return true;
    if (!buffer_)
        return false;
    const std::size_t n = std::strlen(text);
    const std::size_t len = Length();
    // The length test must come first, or len - n would wrap. For "setup.exe" ending in ".exe" the
    // comparison starts at 9 - 4 = 5.
    return len >= n && SameBytes(buffer_ + (atEnd ? len - n : 0), text, n, caseSensitive);
}

bool ZelString::StartsWith(const char* text, bool caseSensitive) const
{
    return affixMatches(text, false, caseSensitive);
}

bool ZelString::StartsWithChar(char c, bool caseSensitive) const
{
    return Length() > 0 && charEquals(buffer_[0], c, caseSensitive);
}

bool ZelString::EndsWith(const char* text, bool caseSensitive) const
{
    return affixMatches(text, true, caseSensitive);
}

bool ZelString::EndsWithChar(char c, bool caseSensitive) const
{
    const std::size_t len = Length();
    return len > 0 && charEquals(buffer_[len - 1], c, caseSensitive);
}

bool ZelString::IsAbbreviationOf(const char* word, std::size_t minimumLength) const
{
    if (!buffer_)
        return false;
    if (!word)
        word = "";
    const std::size_t len = Length();
    const std::size_t wordLength = std::strlen(word);
    if (wordLength < len)
        return false;
    // A word shorter than the minimum must be given in full. With a minimum of 3, "ins" passes for
    // "install" and "in" does not, yet "go" passes for "go". Case is ignored throughout.
    if (wordLength < minimumLength)
        return len == wordLength && SameBytes(buffer_, word, len, false);
    return len >= minimumLength && SameBytes(buffer_, word, len, false);
}

std::size_t ZelString::FindChar(char c, bool caseSensitive) const
{
    const std::size_t len = Length();
    for (std::size_t i = 0; i < len; ++i) {
        if (charEquals(buffer_[i], c, caseSensitive))
            return i;
    }
    // Not found is reported as the length, not as -1, so callers compare the result with Length.
    return len;
}

std::size_t ZelString::Find(const char* text, bool caseSensitive) const
{
    const std::size_t len = Length();
    if (len == 0)
        return 0;
    const std::size_t n = text ? std::strlen(text) : 0;
    // Written as i + n <= len because len - n would wrap when the text is longer than the string.
    // Null or empty text is found at 0.
    for (std::size_t i = 0; i + n <= len; ++i) {
        if (SameBytes(buffer_ + i, text, n, caseSensitive))
            return i;
    }
    return len;
}

// Splits the string at the first delimiter outside quotes: the part before it goes to head and the
// rest stays here. With ';' as delimiter, '"' as quote and kDropDelimiter set, a="x;y";b gives
// head a="x;y" and leaves b.
bool ZelString::Search(char delimiter, ZelString* head, unsigned options, const char* quotes)
{
    const std::size_t len = Length();
    if (len == 0)
        return false;
    // kIgnoreCase wins over kMatchCase; with neither, the string's own setting decides.
    const bool ignoreCase = (options & kIgnoreCase) || (!(options & kMatchCase) && !caseSensitive_);
    // Case is folded in a copy that serves only to find the position, so head and rest keep their
    // original letters.
    std::string scan(buffer_, len);
    std::string quoteSet = quotes ? quotes : "";
    if (ignoreCase) {
        scan = LowerCopy(scan.data(), len);
        quoteSet = LowerCopy(quoteSet.data(), quoteSet.size());
        delimiter = static_cast<char>(Lower(delimiter));
    }
    char open = '\0';
    std::size_t p = 0;
    for (; p < len; ++p) {
        const char c = scan[p];
        if (open) {
            // A quote closes only with the character that opened it, so other quote characters and
            // delimiters inside it are passed over.
            if (c == open)
                open = '\0';
        } else if (c == delimiter) {
            break;
        } else if (quoteSet.find(c) != std::string::npos) {
            open = c;
        }
    }
    // No delimiter outside quotes, which includes a quote left open, changes neither this string
    // nor head.
    if (p == len)
        return false;
    if (head) {
        ZelString field = Left(p);
        if (options & kTrimHead)
            field.Trim();
        *head = std::move(field);
    }
    // Without kDropDelimiter the rest begins with the delimiter, and a repeated call finds it at
    // once and yields an empty head.
    DropLeft(static_cast<int>(p + ((options & kDropDelimiter) ? 1 : 0)), (options & kTrimRest) != 0);
    return true;
}

int ZelString::ReplaceChar(char from, char to, bool caseSensitive, int atMost)
{
    const std::size_t len = Length();
    // True only for characters that have two cases; digits and punctuation need just the plain
    // comparison. A negative atMost sets no limit.
    const bool bothCases =
        !caseSensitive
        && std::tolower(static_cast<unsigned char>(from)) != std::toupper(static_cast<unsigned char>(from));
    int count = 0;
    for (std::size_t i = 0; i < len && (atMost < 0 || count < atMost); ++i) {
        if (buffer_[i] == from || (bothCases && Lower(buffer_[i]) == Lower(from))) {
            buffer_[i] = to;
            ++count;
        }
    }
    return count;
}

int ZelString::Replace(const char* find, const char* replacement, bool caseSensitive, int atMost)
{
    // An empty find text would match everywhere without end: nothing is replaced.
    if (!find || !*find || atMost == 0)
        return 0;
    if (!replacement)
        replacement = "";
    const std::size_t len = Length();
    const std::size_t n = std::strlen(find);
    std::string out;
    out.reserve(len);
    int count = 0;
    std::size_t pos = 0;
    // Matches do not overlap, and inserted text is not searched again: replacing "aa" by "b" in
    // "aaa" gives "ba" with a count of 1.
    while (pos + n <= len && (atMost < 0 || count < atMost)) {
        if (SameBytes(buffer_ + pos, find, n, caseSensitive)) {
            out += replacement;
            pos += n;
            ++count;
        } else {
            out += buffer_[pos++];
        }
    }
    if (count == 0)
        return 0;
    // Takes over what the loop did not reach, either a tail shorter than the find text or
    // everything after the last allowed replacement.
    out.append(buffer_ + pos, len - pos);
    if (!Reserve(out.size() + 1))
        return 0;  // text unchanged
    std::memcpy(buffer_, out.c_str(), out.size() + 1);
    return count;
}

// ---- Cutting and trimming ----

void ZelString::TrimLeft()
{
    const std::size_t len = Length();
    std::size_t i = 0;
    while (i < len && IsSpace(buffer_[i]))
        ++i;
    if (i > 0) {
        std::memmove(buffer_, buffer_ + i, len - i);
        buffer_[len - i] = '\0';
    }
}

void ZelString::TrimRight()
{
    std::size_t len = Length();
    if (len == 0)
        return;
    const std::size_t full = len;
    while (len > 0 && IsSpace(buffer_[len - 1]))
        --len;
    // Writes only when something was cut, because a full buffer without a zero has no room for one
    // at its end.
    if (len < full)
        buffer_[len] = '\0';
}

void ZelString::Trim()
{
    // Trimming the right end first leaves TrimLeft fewer bytes to move.
    TrimRight();
    TrimLeft();
}

void ZelString::RemoveWhiteSpace()
{
    const std::size_t len = Length();
    std::size_t out = 0;
    for (std::size_t i = 0; i < len; ++i) {
        // out never gets ahead of i, so the text can be packed in place.
        if (!IsSpace(buffer_[i]))
            buffer_[out++] = buffer_[i];
    }
    if (out < len)  // an unterminated full buffer stays as it is
        buffer_[out] = '\0';
}

void ZelString::CollapseWhiteSpace()
{
    const std::size_t len = Length();
    std::size_t out = 0;
    for (std::size_t i = 0; i < len; ++i) {
        char c = buffer_[i];
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
        // Only neighbouring blanks merge, so "a \t\nb" becomes "a b". A leading run still leaves
        // one space, and out > 0 keeps the look back inside the buffer.
        if (c == ' ' && out > 0 && buffer_[out - 1] == ' ')
            continue;
        buffer_[out++] = c;
    }
    if (out < len)  // an unterminated full buffer stays as it is
        buffer_[out] = '\0';
}

void ZelString::DropLeft(int n, bool trim)
{
    const std::size_t len = Length();
    // Dropping everything is handled apart, which also keeps len - k below from reaching under
    // zero. An n of 0 or less drops nothing, but the trim still applies.
    if (n > 0 && static_cast<std::size_t>(n) >= len) {
        Empty();
        return;
    }
    if (n > 0) {
        const std::size_t k = static_cast<std::size_t>(n);
        std::memmove(buffer_, buffer_ + k, len - k);
        buffer_[len - k] = '\0';
    }
    if (trim)
        Trim();
}

void ZelString::DropRight(int n, bool trim)
{
    const std::size_t len = Length();
    // As in DropLeft, a count that covers the whole text empties it and keeps the block.
    if (n > 0 && static_cast<std::size_t>(n) >= len) {
        Empty();
        return;
    }
    if (n > 0)
        buffer_[len - static_cast<std::size_t>(n)] = '\0';
    if (trim)
        Trim();
}

void ZelString::Truncate(std::size_t position, bool trim)
{
    if (Length() > position) {
        buffer_[position] = '\0';
        if (trim)
            Trim();
    } else {
        // Text that already fits is only given its zero if it lacks one; it is not trimmed, as
        // trim applies to an actual cut.
        Terminate();
    }
}

ZelString ZelString::Left(std::size_t n) const
{
    // A count too large for int is passed as -1, which Mid takes as everything to the end.
    return Mid(0, n > static_cast<std::size_t>(INT32_MAX) ? -1 : static_cast<int>(n));
}

ZelString ZelString::Mid(std::size_t start, int count) const
{
    ZelString result;
    result.caseSensitive_ = caseSensitive_;
    const std::size_t len = Length();
    // Must come before the subtraction below, which would wrap for a start past the end.
    if (start >= len || count == 0) {
        result.Empty();
        return result;
    }
    // A negative count, or one beyond the end, takes the rest; Mid(2, 3) of "abcdef" gives "cde".
    std::size_t n = len - start;
    if (count > 0 && static_cast<std::size_t>(count) < n)
        n = static_cast<std::size_t>(count);
    if (result.Reserve(n + 1)) {
        std::memcpy(result.buffer_, buffer_ + start, n);
        result.buffer_[n] = '\0';
    }
    return result;
}

void ZelString::SetAt(std::size_t position, char c, bool pad)
{
    const std::size_t len = Length();
    if (position < len) {
        buffer_[position] = c;
        return;
    }
    // Padding fills the gap with spaces: SetAt(4, 'x') on "ab" reserves 6 bytes and gives "ab",
    // two spaces and "x". Without pad, a position at or past the end changes nothing.
    if (!pad || position >= kMaxAllocation || !ensureBuffer() || !Reserve(position + 2))
        return;
    std::memset(buffer_ + len, ' ', position - len);
    buffer_[position] = c;
    buffer_[position + 1] = '\0';
}

// ---- Registry ----

void ZelString::ReadRegistry(const SettingsStore& store, Hive root, const QString& subKey, const QString& valueName,
                             const char* defaultText, int* typeOut)
{
    if (typeOut)
        *typeOut = 0;
    // A missing key is treated like a missing value, so both end in the default text.
    const std::optional<RegValue> value =
        store.keyExists(root, subKey) ? store.value(root, subKey, valueName) : std::nullopt;
    // A value that is not a string also gives the default, and typeOut then stays 0.
    if (value && value->isString()) {
        AssignQString(value->text);
        if (typeOut)
            *typeOut = kRegSz;
    } else {
        Assign(defaultText ? defaultText : "");
    }
}

bool ZelString::WriteRegistry(SettingsStore& store, Hive root, const QString& subKey, const QString& valueName,
                              int valueType) const
{
    if (valueType != kRegSz && valueType != kRegExpandSz)
        return false;  // the store keeps texts only as string values
    // A failure of the store becomes a false result, so callers need not catch Error here.
    try {
        store.setString(root, subKey, valueName, ToQString());
    } catch (const Error&) {
        return false;
    }
    return true;
}

// ---- Numbers ----

double ZelString::ParseNumber(unsigned options, double defaultValue, double maximum, int maxDecimals,
                              std::size_t* charactersUsed) const
{
    if (charactersUsed)
        *charactersUsed = 0;
    const std::size_t len = Length();
    double value = 0;
    bool found = false;
    bool taken = false;  // a sign, point or digit has been taken
    bool point = false;
    int place = 0;
    std::size_t used = 0;
    std::size_t leading = 0;
    std::size_t i = 0;
    for (; i < len; ++i) {
        const char c = buffer_[i];
        if (c == ' ' || c == '\t') {
            if (taken)
                break;
            // Leading blanks are counted apart from the number and added only at the end, so the
            // reported count covers both.
            ++leading;
            continue;
        }
        bool illegal = false;
        if (c == '+' || c == '-') {
            if ((options & kAllowSign) && !taken) {
                // Either sign is taken and counted; the value is that of the digits
                // alone, so "-5" reads as 5.
                taken = true;
                ++used;
                continue;
            }
            illegal = true;
        } else if (c == '.') {
            // A negative maxDecimals allows no point at all, and a second point is never taken.
            if (maxDecimals >= 0 && !point) {
                point = true;
                taken = true;
                ++used;
                continue;
            }
            if (!taken && (options & kLenient)) {
                value = defaultValue;
                break;
            }
            illegal = true;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            ++used;
            taken = true;
            if (!point) {
                // Digits past maxDecimals are read and counted but add nothing: "1.239" with two
                // decimals gives 1 + 0.2 + 0.03 = 1.23 with 5 characters used.
                value = value * 10 + digit;
            } else if (++place <= maxDecimals) {
                value += digit / std::pow(10.0, place);
            }
            // Tested after each digit, so a long number stops as soon as it passes the maximum.
            // kLenient does not prevent this throw.
            if ((options & kCheckMaximum) && value > maximum)
                ThrowText("Decimal value exceeds maximum");
            found = true;
            continue;
        } else {
            // Any other character ends the number without complaint here, so "12kg" reads as 12;
            // the kStrict check below is what objects to the rest.
            break;
        }
        if (illegal) {
            if (!(options & kLenient) && (options & kStrict))
                ThrowText("Illegal character in numeric value");
            break;
        }
    }
    // Reached for empty text and for a lone sign or point, since only a digit sets found.
    if (!found) {
        if (options & kLenient)
            return defaultValue;
        ThrowText("No decimal value");
    }
    if (options & kStrict) {
        // Starts where the number ended; only white space may follow it.
        for (std::size_t j = i; j < len; ++j) {
            if (!IsSpace(buffer_[j]))
                ThrowText("Illegal characters following decimal value");
        }
    }
    if ((options & kReportUsed) && charactersUsed)
        *charactersUsed = used + leading;
    return value;
}

double ZelString::TakeNumber(unsigned options, double defaultValue, double maximum, int maxDecimals)
{
    std::size_t used = 0;
    const double value = ParseNumber(options, defaultValue, maximum, maxDecimals, &used);
    // The count stays 0 unless options include kReportUsed and a number was found, and the text is
    // then left whole. With it, "  12,7" returns 12, counts 2 blanks and 2 digits, and leaves
    // ",7".
    if (used > 0)
        DropLeft(static_cast<int>(used), false);
    return value;
}

void ZelString::ThrowText(const char* text)
{
    // The exception is a ZelString holding the message, so a handler for Error does not catch it.
    throw ZelString(text);
}

}  // namespace qm
