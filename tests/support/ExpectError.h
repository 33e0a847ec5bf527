#pragma once
// Checks that a call raises the program's error with the number and description a
// test names, in place of a hand-written try/catch in every test:
//
//   EXPECT_TRUE(qm::ExpectError([&] { list.SetTo("1-"); }, qm::kUserError, "Bad range"));
//   EXPECT_TRUE(qm::ExpectError([&] { f(); }, 6, "Overflow", "cIntegerList"));
//
// The result carries a readable message on failure: no error, another error type,
// or the number, description or source that differ.
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace qm {

// Runs f and returns the Error it raises, or none.
template <typename F>
std::optional<Error> RaisedBy(F&& f)
{
    try {
        std::forward<F>(f)();
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

// Unchecked, the answer would be lost and the test could not fail: the compiler says so.
template <typename F>
[[nodiscard]] ::testing::AssertionResult ExpectError(F&& f, qint32 number, const QString& description,
                                                     const std::optional<QString>& source = std::nullopt)
{
    try {
        std::forward<F>(f)();
    } catch (const Error& e) {
        if (e.number() != number || e.description() != description || (source && e.source() != *source)) {
            return ::testing::AssertionFailure()
                   << "raised error " << e.number() << " \"" << e.description().toStdString() << "\" from \""
                   << e.source().toStdString() << "\"; expected " << number << " \"" << description.toStdString()
                   << "\"" << (source ? " from \"" + source->toStdString() + "\"" : std::string());
        }
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "raised another exception: " << e.what();
    }
    return ::testing::AssertionFailure() << "raised no error; expected " << number << " \"" << description.toStdString()
                                         << "\"";
}

}  // namespace qm
