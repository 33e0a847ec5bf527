/*
 * Defines an echo object and a calculator, and registers a factory for each under a class id and
 * two ProgIDs. Only Repeat and Add raise the echo's call count.
 */
#include "tests/platform/testcomponent/TestComponent.h"

#include "platform/Components.h"
#include "platform/Error.h"

namespace qmtest {

void Echo::setGreeting(const QString& text)
{
    // Setting the same text again emits nothing, so listeners hear only real changes.
    if (text == greeting_)
        return;
    greeting_ = text;
    emit GreetingChanged();
}

QString Echo::Repeat(const QString& text, int count)
{
    ++calls_;
    QStringList parts;
    // A count of zero or less leaves no parts, so an empty string is still emitted and returned.
    for (int i = 0; i < count; ++i)
        parts << text;
    QString result = parts.join(greeting_);
    emit Echoed(result);
    return result;
}

qint16 Echo::Add(qint16 a, qint16 b)
{
    ++calls_;
    // The sum is made as int, then narrowed: 32767 + 1 gives -32768.
    return static_cast<qint16>(a + b);
}

void Echo::Fail(const QString& description)
{
    throw qm::Error::User(QStringLiteral("QuillmarkTest.Echo"), description);
}

QString Calculator::GetAward(qint16 Position, qint16 TieCount, qint16 Field)
{
    // Integer division: in a field of 7, position 3 gets "7:1" with a TieCount of 1, position 4 a
    // null string.
    if (Position > Field / 2)
        return QString();
    return QString::number(10 - Position) + QStringLiteral(":") + QString::number(TieCount);
}

namespace {
QObject* MakeEcho()
{
    return new Echo;
}
QObject* MakeCalculator()
{
    return new Calculator;
}
}  // namespace

}  // namespace qmtest

QM_DECLARE_COMPONENTS({"{6960A7DB-FA5C-4CDA-A500-8A0C94ED3AF7}", "QuillmarkTest.Echo.1", "QuillmarkTest.Echo", 1,
                       &qmtest::MakeEcho},
                      {"{144A23A2-1220-4B9B-ABFC-A28E89DD2E85}", "ZelMP_TEST.Calculator.1", "ZelMP_TEST.Calculator", 6,
                       &qmtest::MakeCalculator})
