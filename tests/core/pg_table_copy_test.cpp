// Copies between tables of one server database, whole-table copies into
// another schema, and the cursor going back to where it stood.

#include <gtest/gtest.h>

#include "pg_table_fixture.h"

namespace velmora::test {
namespace {

// Fills a small source table with known codes, moves its records into another table by selection,
// filter, refill or whole copy, and compares the codes, record numbers and cursor that result.
// Records are numbered from one as they are appended, so a code's place in the source() call is
// its number. BYCODE runs downwards, which is why the expected lists go from the highest code to
// the lowest wherever that tag is named. One test crosses between the server and a folder through
// the general Table interface.
const QString byCode = QStringLiteral("BYCODE");

class PgCopy : public PgTableTest {
protected:
    // CODE C(4) tagged descending, KIND C(2), MILES N(6): one record per
    // code, kinds turn about A, B.
    std::unique_ptr<PgTableEngine> source(const QStringList& codes)
    {
        auto table = makePg({QStringLiteral("SOURCE"),
                             {charField("CODE", 4), charField("KIND", 2), numField("MILES", 6, 0)},
                             {{byCode, QStringLiteral("CODE"), true}}});
        // Record i + 1 gets miles of 100 times its number: X1, Y2, X3 become X1 A 100, Y2 B 200,
        // X3 A 300.
        for (int i = 0; i < codes.size(); ++i) {
            Record record = table->blankRecord();
            record.set(QStringLiteral("CODE"), codes[i]);
            record.set(QStringLiteral("KIND"), i % 2 ? QStringLiteral("B") : QStringLiteral("A"));
            record.set(QStringLiteral("MILES"), (i + 1) * 100);
            table->append(record);
        }
        return table;
    }
    // The target lacks MILES and has a field of its own.
    std::unique_ptr<PgTableEngine> target(const QString& name = QStringLiteral("TARGET"))
    {
        // NOTE has no counterpart in the source, so it shows what a copy leaves in a field it
        // cannot fill.
        return makePg({name, {charField("CODE", 4), charField("KIND", 2), charField("NOTE", 3)}, {}});
    }
};

// The selections are written as tag, key prefix, field, values, whether the values are left out
// instead of taken, and record numbers.
struct SelectionCase {
    const char* name;
    RecordSelection selection;
    QStringList codes;  // copied, in the order they were written
};

TEST_F(PgCopy, aCopyTakesTheSelectedLiveRecordsInTheTagsOrder)
{
    // A field named with an empty value list takes nothing, while no field at all takes
    // everything. Record numbers come out in the tag's order, not the list's, and 9, which does
    // not exist, is passed over.
    const SelectionCase cases[] = {
        {"everything in record order", {}, {"X1", "Y2", "X3", "Y4"}},
        {"a descending tag", {byCode}, {"Y4", "Y2", "X3", "X1"}},
        {"a key prefix", {byCode, QStringLiteral("X")}, {"X3", "X1"}},
        {"values of a field", {{}, {}, QStringLiteral("KIND"), {QStringLiteral("A")}}, {"X1", "X3"}},
        {"all but values", {{}, {}, QStringLiteral("KIND"), {QStringLiteral("A")}, true}, {"Y2", "Y4"}},
        {"no values", {{}, {}, QStringLiteral("KIND"), {}}, {}},
        {"record numbers", {byCode, {}, {}, {}, false, {1, 4, 9}}, {"Y4", "X1"}},
    };
    auto from = source({"X1", "Y2", "X3", "Y4", "Z5"});
    // The seek needs this order. It stays set on the source during the copies, yet the first case
    // expects record order: the selection's tag decides, not the source's current one.
    from->setOrder(byCode);
    ASSERT_TRUE(from->seek(QStringLiteral("Z5")));
    from->deleteRecord();
    for (const SelectionCase& c : cases) {
        // Made anew for each case, since appendFrom adds to what a table already holds.
        auto into = target();
        EXPECT_EQ(into->appendFrom(*from, c.selection), c.codes.size()) << c.name;
        const QVector<Record> copied = into->rows(QString(), QString(), -1);
        EXPECT_EQ(texts(copied, QStringLiteral("CODE")), c.codes) << c.name;
        // last() must not be called on an empty list, which the case without values gives.
        if (!copied.isEmpty()) {
            // The cursor ends on the last record written, and the unfilled NOTE reads as blanks to
            // its width of 3.
            EXPECT_EQ(into->recno(), copied.last().recno()) << c.name;
            EXPECT_EQ(copied.last().text(QStringLiteral("NOTE")), QStringLiteral("   ")) << c.name;
        }
    }
}

TEST_F(PgCopy, aCopyIsRefusedWhereItCannotKeepTheValueRules)
{
    auto from = source({"X1"});
    // CODE is 6 wide here and 4 in the source; fields of one name must be defined alike.
    auto unlike = makePg({QStringLiteral("UNLIKE"), {charField("CODE", 6)}, {}});
    EXPECT_EQ(failure([&] { unlike->appendFrom(*from, {}); }), QStringLiteral("defined unlike the field of SOURCE"));
    EXPECT_EQ(failure([&] { from->appendFrom(*from, {}); }), QStringLiteral("cannot copy a table into itself"));
    auto into = target();
    // failure() catches the error inside the transaction, which therefore ends normally; the count
    // below shows that nothing was written.
    into->inTransaction([&] {
        EXPECT_EQ(failure([&] { into->appendFrom(*from, {}); }),
                  QStringLiteral("a copy from another table cannot run inside a transaction"));
    });
    EXPECT_EQ(into->recordCount(), 0);
}

TEST_F(PgCopy, aRefillReplacesEveryRecordNumberedFromOne)
{
    auto from = source({"X1", "Y2", "X3"});
    auto into = target();
    into->appendFrom(*from, {});
    // Six records now stand in the target, so the refill has old rows to remove and numbers to
    // start again.
    into->appendFrom(*from, {});
    EXPECT_EQ(into->refillFrom(*from, {byCode, QStringLiteral("X")}), 2);
    EXPECT_EQ(recnos(into->rows(QString(), QString(), -1)), (QList<qint64>{1, 2}));
    // A refill leaves the cursor on the first record, unlike appendFrom, which leaves it on the
    // last.
    EXPECT_EQ(into->recno(), 1);
    EXPECT_EQ(into->record().text(QStringLiteral("CODE")), QStringLiteral("X3  "));
    // Let go first, because the table is held for exclusive use and is opened shared next.
    into.reset();
    auto shared = openPg(QStringLiteral("TARGET"));
    EXPECT_EQ(failure([&] { shared->refillFrom(*from, {}); }), QStringLiteral("needs exclusive use"));
}

TEST_F(PgCopy, aSelectiveCopyTakesWhatTheFilterTakesAndStopsWhenTold)
{
    // The miles run from 100 to 500 in this order. In the filter below, the tests within one inner
    // list must all hold, one inner list is enough, and the null upper bound sets no limit.
    auto from = source({"X1", "Y2", "X3", "Y4", "X5"});
    // KIND A with miles from 200, or the code Y2.
    const RecordFilter filter{
        {{QStringLiteral("KIND"), FieldTest::Kind::Within, QStringLiteral("A"), QStringLiteral("A")},
         {QStringLiteral("MILES"), FieldTest::Kind::Within, 200, QVariant()}},
        {{QStringLiteral("CODE"), FieldTest::Kind::Within, QStringLiteral("Y2"), QStringLiteral("Y2")}},
    };
    auto all = target(QStringLiteral("ALL"));
    // X1 fails with 100 miles and Y4 is of kind B; X3 and X5 pass by the first list, Y2 by the
    // second.
    EXPECT_EQ(all->appendSelected(*from, byCode, filter, {}), 3);
    EXPECT_EQ(texts(all->rows(QString(), QString(), -1), QStringLiteral("CODE")), (QStringList{"Y2", "X5", "X3"}));

    // Asked once per record in the tag's order (Y4, Y2, X5, X3): the fourth
    // answer is no.
    int asked = 0;
    auto some = target(QStringLiteral("SOME"));
    // Y4 uses up the first answer though the filter drops it. Y2 and X5 are copied on the next
    // two, and the refusal comes before X3. What was copied until then stays.
    EXPECT_EQ(some->appendSelected(*from, byCode, filter, [&] { return ++asked < 4; }), 2);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(texts(some->rows(QString(), QString(), -1), QStringLiteral("CODE")), (QStringList{"Y2", "X5"}));

    auto none = target(QStringLiteral("NONE"));
    // An empty filter has no list that could hold, so it takes nothing, the opposite of an empty
    // selection in appendFrom.
    EXPECT_EQ(none->appendSelected(*from, QString(), {}, {}), 0);
    EXPECT_EQ(none->recordCount(), 0);
}

TEST_F(PgCopy, aWholeTableCopyKeepsDeletedRecordsNumbersAndTags)
{
    auto from = source({"X1", "Y2", "X3"});
    from->goRecord(2);
    from->deleteRecord();
    PgSchema other;
    const TableLocation elsewhere = TableLocation::server(where().connection(), other.name());
    from->copyTo(elsewhere);
    auto copy = PgTableEngine::open(elsewhere, QStringLiteral("SOURCE"), OpenMode::Exclusive);
    // Record 2 is counted though deleted, and the next number is 4, so the copy goes on from the
    // source's numbering.
    EXPECT_EQ(copy->recordCount(), 3);
    EXPECT_EQ(recnos(copy->rows(byCode, QString(), -1)), (QList<qint64>{3, 1}));
    copy->append(copy->blankRecord());
    EXPECT_EQ(copy->recno(), 4);
    EXPECT_EQ(failure([&] { from->copyTo(where()); }), QStringLiteral("cannot copy a table into itself"));
}

TEST_F(PgCopy, copiesWithTablesInAFolderGoRecordByRecordKeepingTheValueRules)
{
    // From a file into the server, in the file's tag order with a prefix.
    auto inFile = make({QStringLiteral("FILED"),
                        {charField("CODE", 4), charField("KIND", 2)},
                        {{byCode, QStringLiteral("CODE"), true}}});
    for (const char* code : {"X1", "Y2", "X3"}) {
        Record record = inFile->blankRecord();
        record.set(QStringLiteral("CODE"), QString::fromLatin1(code));
        inFile->append(record);
    }
    // Makes the table and closes it at once, so that it can be opened exclusively through Table.
    target().reset();
    auto onServer = Table::open(where(), QStringLiteral("TARGET"), OpenMode::Exclusive);
    EXPECT_EQ(onServer->appendFrom(*inFile, {byCode, QStringLiteral("X")}), 2);
    EXPECT_EQ(texts(onServer->rows(), QStringLiteral("CODE")), (QStringList{"X3", "X1"}));
    EXPECT_EQ(texts(onServer->rows(), QStringLiteral("NOTE")), (QStringList{"", ""}));

    // From the server into a folder: a table of its name and structure.
    onServer->copyTo(location());
    // The copy is found in the folder under the name it had on the server.
    auto copied = open(QStringLiteral("TARGET"));
    QStringList names;
    for (const FieldDef& field : copied->fields())
        names.append(QStringLiteral("%1 %2").arg(field.name).arg(field.width));
    EXPECT_EQ(names, (QStringList{"CODE 4", "KIND 2", "NOTE 3"}));
    EXPECT_EQ(texts(copied->rows(), QStringLiteral("CODE")), (QStringList{"X3", "X1"}));
}

TEST_F(PgCopy, theCursorGoesBackToItsRecordOrOnFromWhereItWas)
{
    // In descending order the records stand as 4, 2, 3, 1.
    auto table = source({"X1", "Y2", "X3", "Y4"});
    table->setOrder(byCode);
    EXPECT_TRUE(table->returnTo(2));
    EXPECT_EQ(table->recno(), 2);
    table->deleteRecord();
    // Y2 was deleted: the next in descending code order is X3.
    EXPECT_TRUE(table->returnTo(2));
    EXPECT_EQ(table->recno(), 3);
    // X1 is last in this order, so once it is deleted there is nothing to go on to and returnTo()
    // reports false at end of file.
    table->goRecord(1);
    table->deleteRecord();
    EXPECT_FALSE(table->returnTo(1));
    EXPECT_TRUE(table->eof());
}

}  // namespace
}  // namespace velmora::test
