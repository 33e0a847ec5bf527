#pragma once
// The one error type of the program: a number, the raising source and a plain
// English description. Numbers follow the classic run-time error numbers; the
// program's own classes raise with the user-error code.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <optional>

namespace qm {

// The user-error code that the program's own classes and modules raise with.
inline constexpr qint32 kUserError = static_cast<qint32>(0x80040000u);
// What a call raises when the director gave it up at a box that already said why:
// a guarded command ends without a second box.
inline constexpr qint32 kCancelledError = static_cast<qint32>(0x80040001u);

namespace err {
enum : qint32 {
    InvalidProcedureCall = 5,  // also a bad key or index in a keyed collection
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
    ObjectNotSet = 91,
    CannotCreateObject = 429,
    MemberNotSupported = 438,
    KeyAlreadyExists = 457,
    User = kUserError,
};
}  // namespace err

// The usual description of a run-time error number ("Overflow", "File not found", ...);
// an unknown number gives "Application-defined or object-defined error".
QString StandardDescription(qint32 number);

class Error : public std::exception {
public:
    Error(qint32 number, QString source, QString description);

    // An error of the program's own classes: number 0x80040000.
    static Error User(const QString& source, const QString& description);
    // A run-time error with its usual description.
    static Error Runtime(qint32 number, const QString& source = QString());
    static Error Overflow(const QString& source = QString()) { return Runtime(err::Overflow, source); }

    qint32 number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }
    bool isUserError() const noexcept { return number_ == kUserError; }
    // The topic of the help file that explains the error, when it has one.
    std::optional<int> helpContext() const noexcept { return helpContext_; }
    Error& withHelpContext(int context)
    {
        helpContext_ = context;
        return *this;
    }

    const char* what() const noexcept override { return what_.constData(); }

private:
    qint32 number_;
    QString source_;
    QString description_;
    QByteArray what_;
    std::optional<int> helpContext_;
};

}  // namespace qm
