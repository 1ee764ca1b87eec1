// Reading only some fields of many records, and copying chosen records by number.

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace velmora::test {
namespace {

// Checks reading a few named fields of many records through rowsWithFields, and copying chosen
// records to another table through appendFrom. The tests share one source table that SetUp fills
// with five records and then deletes one from, so expected lists have four rows at most. Values
// follow the record number: record n has the date n May 2025, the quantity n * 1.5 and the text
// "note n", which lets a test tell from a value which record it came from. Keys are appended out
// of order, so record order and tag order give different lists.
TableDef itemsDef(const QString& name)
{
    return {
        name,
        {charField("KEY", 4), dateField("DUE"), numField("QTY", 5, 1), memoField("NOTE")},
        {{QStringLiteral("K"), QStringLiteral("KEY"), false}, {QStringLiteral("DOWN"), QStringLiteral("KEY"), true}}};
}

class TableFieldsRead : public EngineTest {
protected:
    // Keys in record order: B1, A2, A9 (deleted), A1, C1.
    void SetUp() override
    {
        EngineTest::SetUp();
        source = make(itemsDef(QStringLiteral("SOURCE")));
        int day = 0;
        for (const char* key : {"B1", "A2", "A9", "A1", "C1"}) {
            Record record = source->blankRecord();
            record.set(QStringLiteral("KEY"), QString::fromLatin1(key));
            record.set(QStringLiteral("DUE"), QDate(2025, 5, ++day));
            record.set(QStringLiteral("QTY"), day * 1.5);
            record.set(QStringLiteral("NOTE"), QStringLiteral("note %1").arg(day));
            source->append(record);
        }
        // Deleting works on the current record, so the cursor has to be on record 3 first. Its key
        // A9 would otherwise come between A2 and B1 under tag K.
        source->goRecord(3);
        source->deleteRecord();
    }

    std::unique_ptr<Table> source;
};

VELMORA_ON_EVERY_ENGINE(TableFieldsRead);

TEST_P(TableFieldsRead, readsOnlyTheNamedFieldsInTheOrderOfTheTag)
{
    const QVector<Record> rows =
        source->rowsWithFields({QStringLiteral("due"), QStringLiteral("KEY")}, QStringLiteral("K"));
    EXPECT_EQ(texts(rows, QStringLiteral("KEY")), (QStringList{"A1", "A2", "B1", "C1"}));
    EXPECT_EQ(recnos(rows), (QList<qint64>{4, 2, 1, 5}));
    ASSERT_EQ(rows.front().fields().size(), 2);
    // Fields come in the order asked for, and "due" comes back under the table's own spelling,
    // DUE.
    EXPECT_EQ(rows.front().fields().at(0).name, QStringLiteral("DUE"));
    EXPECT_EQ(rows.front().date(QStringLiteral("DUE")), QDate(2025, 5, 4));
    // A field that was not asked for is absent from the record, not present with an empty value.
    EXPECT_EQ(rows.front().fieldIndex(QStringLiteral("QTY")), -1);
    // Each read is the same as the whole record's.
    const QVector<Record> whole = source->rows(QStringLiteral("K"));
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].value(QStringLiteral("DUE")), whole[i].value(QStringLiteral("DUE")));
}

TEST_P(TableFieldsRead, followsRecordOrderADescendingTagAPrefixAndALimit)
{
    const QStringList key{QStringLiteral("KEY")};
    EXPECT_EQ(texts(source->rowsWithFields(key), QStringLiteral("KEY")), (QStringList{"B1", "A2", "A1", "C1"}));
    EXPECT_EQ(texts(source->rowsWithFields(key, QStringLiteral("DOWN")), QStringLiteral("KEY")),
              (QStringList{"C1", "B1", "A2", "A1"}));
    EXPECT_EQ(texts(source->rowsWithFields(key, QStringLiteral("K"), QStringLiteral("A")), QStringLiteral("KEY")),
              (QStringList{"A1", "A2"}));
    // The empty prefix means no filter here, so the limit alone cuts the four live rows to the
    // first three of the tag.
    EXPECT_EQ(texts(source->rowsWithFields(key, QStringLiteral("K"), {}, 3), QStringLiteral("KEY")),
              (QStringList{"A1", "A2", "B1"}));
}

TEST_P(TableFieldsRead, refusesAnUnknownFieldOrTagAndAPrefixWithoutATag)
{
    EXPECT_THROW(source->rowsWithFields({QStringLiteral("NOPE")}), TableError);
    EXPECT_THROW(source->rowsWithFields({QStringLiteral("KEY")}, QStringLiteral("NOTAG")), TableError);
    // A prefix is matched against a tag's key, so without a tag there is nothing to compare it
    // with.
    EXPECT_THROW(source->rowsWithFields({QStringLiteral("KEY")}, {}, QStringLiteral("A")), TableError);
}

TEST_P(TableFieldsRead, aCopyByRecordNumbersTakesOnlyThoseLiveRecordsWhole)
{
    auto target = make(itemsDef(QStringLiteral("TARGET")));
    // Record 3 is deleted; record 99 does not exist.
    EXPECT_EQ(target->appendFrom(*source, {.tag = QStringLiteral("K"), .recnos = {5, 3, 1, 4, 99}}), 3);
    const QVector<Record> copied = target->rows();
    EXPECT_EQ(texts(copied, QStringLiteral("KEY")), (QStringList{"A1", "B1", "C1"}));
    EXPECT_EQ(texts(copied, QStringLiteral("NOTE")), (QStringList{"note 4", "note 1", "note 5"}));
    // The first copy is source record 4, so its quantity is 4 * 1.5 = 6.0.
    EXPECT_EQ(copied.front().number(QStringLiteral("QTY")), 6.0);
}

}  // namespace
}  // namespace velmora::test
