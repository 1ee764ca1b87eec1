#pragma once

#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace velmora::test {

// Whether a program the tests use is on the path; use it as
// ASSERT_TRUE(installed("sqlite3", "sqlite3")). The suite's installer puts
// every such program there, so a missing one fails the test rather than
// skipping it.
inline ::testing::AssertionResult installed(const char* program, const char* package)
{
    if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << program << " is not installed (Debian package " << package
                                         << "; scripts/install-deps.sh test installs it)";
}

}  // namespace velmora::test
