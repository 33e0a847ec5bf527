/*
 * Builds the program's errors and supplies the fixed English text for run-time error numbers. Both
 * factories end in the one constructor, which also prepares the bytes that what() returns. Runtime
 * takes its description from the number, while User keeps the caller's text under a single fixed
 * number.
 */
#include "platform/Error.h"

namespace qm {

QString StandardDescription(qint32 number)
{
    switch (number) {
    case err::InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow:
        return QStringLiteral("Overflow");
    case err::OutOfMemory:
        return QStringLiteral("Out of memory");
    case err::SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case err::DivisionByZero:
        return QStringLiteral("Division by zero");
    case err::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case err::BadFileNameOrNumber:
        return QStringLiteral("Bad file name or number");
    case err::FileNotFound:
        return QStringLiteral("File not found");
    case err::BadFileMode:
        return QStringLiteral("Bad file mode");
    case err::FileAlreadyOpen:
        return QStringLiteral("File already open");
    case err::DeviceIOError:
        return QStringLiteral("Device I/O error");
    case err::FileAlreadyExists:
        return QStringLiteral("File already exists");
    case err::DiskFull:
        return QStringLiteral("Disk full");
    case err::InputPastEndOfFile:
        return QStringLiteral("Input past end of file");
    case err::PermissionDenied:
        return QStringLiteral("Permission denied");
    case err::PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case err::PathNotFound:
        return QStringLiteral("Path not found");
    case err::ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case err::CannotCreateObject:
        return QStringLiteral("ActiveX component can't create object");
    case err::MemberNotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    case err::KeyAlreadyExists:
        return QStringLiteral("This key is already associated with an element of this collection");
    // kUserError and kCancelledError have no case of their own, so they get this general text too.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

Error::Error(qint32 number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description))
{
    // Reads the members, because the parameters have been moved from by now. The UTF-8 bytes are
    // stored since what() returns a pointer into them, which must stay valid after the call.
    // Source "Store" with "Disk full" gives "Store: Disk full"; an empty source gives "Disk full"
    // alone.
    what_ = (source_.isEmpty() ? description_ : source_ + QStringLiteral(": ") + description_).toUtf8();
}

Error Error::User(const QString& source, const QString& description)
{
    return Error(kUserError, source, description);
}

Error Error::Runtime(qint32 number, const QString& source)
{
    // A number without a text of its own is kept as given and only the description becomes
    // general: 999 stays 999.
    return Error(number, source, StandardDescription(number));
}

}  // namespace qm
