// A count's spin box keeps every key typed; the text it holds when committed (Enter,
// leaving it) is taken as the number it reads, or refused where it stands with the
// reason, the value left as it was: never clamped or cut into another number.
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/FigureBox.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace qm {
namespace {

// The test's own reading of a count from 1 to 99: digits only.
std::optional<int> CountAsWritten(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = t.toInt();
    return value >= 1 && value <= 99 ? std::optional<int>(value) : std::nullopt;
}

enum class Commit { Enter, Leave };

TEST(CountSpin, ATypedCountIsTakenAsItReadsOrRefusedWhereItStands)
{
    QStringList texts{QStringLiteral("7"), QStringLiteral("99"), QStringLiteral("100"), QStringLiteral("0"),
                      QStringLiteral("x")};
    texts << OneKeyTypos(QStringLiteral("42"), QStringLiteral("40x-."));
    for (const Commit commit : {Commit::Enter, Commit::Leave}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            CountSpin spin;
            spin.setRange(1, 99);
            spin.setValue(5);
            auto* edit = spin.findChild<QLineEdit*>();
            ASSERT_TRUE(edit);
            edit->clear();
            QSignalSpy changes(&spin, &QSpinBox::valueChanged);
            QTest::keyClicks(&spin, text);
            EXPECT_EQ(edit->text(), text) << "a key was lost as it was typed";
            EXPECT_EQ(changes.count(), 0) << "taken before it was committed";
            if (commit == Commit::Enter) {
                QTest::keyClick(&spin, Qt::Key_Return);
            } else {
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QCoreApplication::sendEvent(&spin, &out);
            }
            if (const std::optional<int> expected = CountAsWritten(text)) {
                EXPECT_EQ(spin.value(), *expected);
                EXPECT_TRUE(FigureRefusal(spin).isEmpty());
            } else {
                EXPECT_EQ(spin.value(), 5);
                EXPECT_EQ(edit->text(), text) << "a refused text stays where it stands";
                EXPECT_FALSE(FigureRefusal(spin).isEmpty());
                EXPECT_EQ(spin.toolTip(), FigureRefusal(spin));
            }
        }
    }
}

TEST(CountSpin, ARefusedTextStepsOrIsChangedOutOfItsRefusal)
{
    CountSpin spin;
    spin.setRange(1, 99);
    spin.setValue(5);
    spin.findChild<QLineEdit*>()->clear();
    QTest::keyClicks(&spin, QStringLiteral("4x"));
    QTest::keyClick(&spin, Qt::Key_Return);
    ASSERT_FALSE(FigureRefusal(spin).isEmpty());
    QSignalSpy readings(&spin, &CountSpin::readingShown);
    spin.stepUp();
    EXPECT_EQ(spin.value(), 6);
    EXPECT_TRUE(FigureRefusal(spin).isEmpty());
    EXPECT_EQ(readings.count(), 1);

    // A refused text the window replaces with a value, or the director types on, is
    // refused no more.
    QTest::keyClicks(&spin, QStringLiteral("x"));
    QTest::keyClick(&spin, Qt::Key_Return);
    ASSERT_FALSE(FigureRefusal(spin).isEmpty());
    spin.setValue(8);
    EXPECT_TRUE(FigureRefusal(spin).isEmpty());
    QTest::keyClicks(&spin, QStringLiteral("x"));
    QTest::keyClick(&spin, Qt::Key_Return);
    ASSERT_FALSE(FigureRefusal(spin).isEmpty());
    QTest::keyClick(&spin, Qt::Key_Backspace);
    EXPECT_TRUE(FigureRefusal(spin).isEmpty());
    EXPECT_EQ(readings.count(), 5);
}

}  // namespace
}  // namespace qm
