/*
 * Points the program's document location at a folder in the test's root and fills the three word
 * tables there.
 */
#pragma once

#include <QStringList>

#include "program_variables.h"
#include "temp_root.h"
#include "word_tables.h"

namespace velmora::test {

// A document location with small word tables of the test's choosing.
class WordTablesTest : public TempRootTest {
protected:
    void SetUp() override
    {
        // Must come first: it sets the root that folder() builds on and resets the variables,
        // which would undo the assignment below.
        TempRootTest::SetUp();
        pv().doclocation = folder(QStringLiteral("$WorkStation"));
    }

    void writeWords(const QStringList& main, const QStringList& trade = {}, const QStringList& user = {})
    {
        writeWordTable(pv().doclocation, QStringLiteral("WORDS1"), main);
        writeWordTable(pv().doclocation, QStringLiteral("WORDS2"), trade);
        writeWordTable(pv().doclocation, QStringLiteral("WORDS3"), user);
    }
};

}  // namespace velmora::test
