// Keeping a table's order and record over some work, and putting them back.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "table_bookmark.h"

namespace velmora::test {
namespace {

const QString byName = QStringLiteral("BYNAME");
const QString name = QStringLiteral("NAME");

class TableBookmarkTest : public EngineTest {
protected:
    // Records 1 to 4 named C, A, D, B: in tag BYNAME they come 2, 4, 1, 3.
    void SetUp() override
    {
        EngineTest::SetUp();
        table.reset();
        table = make(definition());
        appendEach(*table, name, {"C", "A", "D", "B"});
    }

    static TableDef definition()
    {
        return {QStringLiteral("NAMES"), {charField("NAME", 4)}, {{byName, QStringLiteral("NAME"), false}}};
    }

    // Work that leaves the table elsewhere: another order, another record.
    void wander()
    {
        // Switches to whichever order is not set, so the order is sure to differ afterwards. It
        // ends on record 4 in BYNAME and on record 2 in record order.
        table->setOrder(table->order().isEmpty() ? byName : QString());
        table->goTop();
        table->skip();
    }

    // One skip past the last record is what puts the table at end of file.
    void goToEnd()
    {
        table->goBottom();
        table->skip();
    }

    std::unique_ptr<Table> table;
};

VELMORA_ON_EVERY_ENGINE(TableBookmarkTest);

TEST_P(TableBookmarkTest, TheOrderAndRecordComeBack)
{
    // The skip afterwards shows that the place within the order is back, not just the record
    // number: after record 2 (A) comes 4 (B) by name, but 3 in record order. Record 3 (D) is last
    // by name, so the skip reaches end of file and recno is 0.
    const struct {
        QString order;
        qint64 recno;
        qint64 next;  // after one skip in the kept order; 0: end of file
    } cases[] = {{QString(), 1, 2}, {QString(), 3, 4}, {byName, 2, 4}, {byName, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.toStdString() + " " + std::to_string(c.recno));
        table->setOrder(c.order);
        ASSERT_TRUE(table->goRecord(c.recno));
        {
            // The bookmark acts when this block ends, so the checks have to come after the closing
            // brace.
            const TableBookmark kept(*table);
            wander();
        }
        EXPECT_EQ(table->order(), c.order);
        EXPECT_EQ(table->recno(), c.recno);
        table->skip();
        EXPECT_EQ(table->recno(), c.next);
    }
}

TEST_P(TableBookmarkTest, EndOfFileComesBackUnlessTheCallerAsksToStay)
{
    for (const QString& order : {QString(), byName}) {
        table->setOrder(order);
        goToEnd();
        {
            const TableBookmark kept(*table);
            wander();
        }
        EXPECT_TRUE(table->eof());
        EXPECT_EQ(table->order(), order);

        goToEnd();
        {
            // With Stay, a table that was at end of file gets its order back but keeps the record
            // the work found, here D, record 3.
            const TableBookmark kept(*table, TableBookmark::AtEnd::Stay);
            table->setOrder(byName);
            table->seek(QStringLiteral("D"));
        }
        EXPECT_EQ(table->order(), order);
        EXPECT_EQ(table->recno(), 3);
    }
}

TEST_P(TableBookmarkTest, AnEmptyTableStaysAtEndOfFile)
{
    table.reset();
    table = make(definition());
    {
        const TableBookmark kept(*table);
        // The table is no longer empty when the bookmark ends, yet end of file is what was kept
        // and what comes back.
        table->append();
    }
    EXPECT_TRUE(table->eof());
}

TEST_P(TableBookmarkTest, AnEngineErrorLeavesThePositionAsItWas)
{
    table->setOrder(byName);
    ASSERT_TRUE(table->goRecord(4));
    try {
        const TableBookmark kept(*table);
        table->setOrder(QString());
        table->goTop();
        // The seek throws inside the transaction, so the replacement of C by Z in record 1 is
        // undone; the last check therefore still finds C first.
        table->inTransaction([&] {
            table->replace(name, QStringLiteral("Z"));
            table->seek(QStringLiteral("A"));  // no tag: refused
        });
        FAIL() << "the seek was not refused";
    } catch (const TableError& error) {
        // The bookmark has already been destroyed here, as leaving the try block comes before the
        // handler runs.
        EXPECT_EQ(error.reason(), QStringLiteral("seek needs an order: no tag is set"));
    }
    EXPECT_EQ(table->order(), byName);
    EXPECT_EQ(table->recno(), 4);
    EXPECT_EQ(texts(table->rows(), name), QStringList({"C", "A", "D", "B"}));
}

TEST_P(TableBookmarkTest, AKeptRecordDeletedMeanwhileGivesTheOneAfterItsPlace)
{
    // Deleted through the same cursor, in record order and in tag order.
    const struct {
        QString order;
        qint64 kept;
        qint64 after;  // 0: end of file
    } cases[] = {{QString(), 2, 3}, {QString(), 4, 0}, {byName, 4, 1}, {byName, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.toStdString() + " " + std::to_string(c.kept));
        // Each round deletes a record, so the table is built anew for the next.
        table.reset();
        table = make(definition());
        appendEach(*table, name, {"C", "A", "D", "B"});
        table->setOrder(c.order);
        ASSERT_TRUE(table->goRecord(c.kept));
        {
            const TableBookmark kept(*table);
            wander();
            // wander has moved away, so the kept record is sought again before it is deleted. With
            // B (4) gone, the next by name is C, record 1; after D (3) there is nothing, so the
            // table ends at end of file.
            table->goRecord(c.kept);
            table->deleteRecord();
            table->goTop();
        }
        EXPECT_EQ(table->order(), c.order);
        EXPECT_EQ(table->recno(), c.after);
        EXPECT_EQ(table->eof(), c.after == 0);
    }
}

TEST_P(TableBookmarkTest, ARecordDeletedByAnotherConnectionIsPassedOverToo)
{
    table.reset();
    table = open(QStringLiteral("NAMES"));
    // Deleting through a second open table means the first one's cursor takes no part in it; the
    // bookmark meets the gap only when it goes back.
    const auto other = open(QStringLiteral("NAMES"));
    table->setOrder(byName);
    ASSERT_TRUE(table->goRecord(2));  // A, then B (4)
    {
        const TableBookmark kept(*table);
        wander();
        ASSERT_TRUE(other->goRecord(2));
        other->deleteRecord();
    }
    EXPECT_EQ(table->recno(), 4);
}

TEST_P(TableBookmarkTest, AnErrorPuttingThePositionBackIsPassedOn)
{
    table->setOrder(byName);
    table->goTop();
    try {
        const TableBookmark kept(*table);
        // With its tags gone the table cannot return to BYNAME, so the error arises as the
        // bookmark ends. It can reach the handler only if the destructor is declared to let
        // exceptions out, since destructors are noexcept by default.
        table->removeAllTags();
    } catch (const TableError& error) {
        EXPECT_EQ(error.field(), byName);
        EXPECT_EQ(error.reason(), QStringLiteral("unknown tag"));
        return;
    }
    // Reached only when nothing was thrown, because the handler returns.
    FAIL() << "the lost tag was not reported";
}

TEST_P(TableBookmarkTest, WhileAnotherErrorLeavesTheScopeThatErrorIsTheOneReported)
{
    table->setOrder(byName);
    table->goTop();
    try {
        const TableBookmark kept(*table);
        table->removeAllTags();
        // Leaves the removed tag first, so that the error raised next comes from the unknown field
        // alone.
        table->setOrder(QString());
        // While this error unwinds the block, the bookmark fails as well, for its tag is gone. A
        // second exception leaving a destructor at that moment would end the program through
        // std::terminate, so the bookmark has to keep its own error back.
        table->value(QStringLiteral("NOSUCH"));
    } catch (const TableError& error) {
        EXPECT_EQ(error.field(), QStringLiteral("NOSUCH"));
        return;
    }
    FAIL() << "the unknown field was not reported";
}

}  // namespace
}  // namespace velmora::test
