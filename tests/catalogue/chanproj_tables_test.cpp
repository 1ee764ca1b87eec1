/*
 * Checks how a new number is written into the tables of a register, calling setRegisterNumber
 * directly without the screen. The register's database file decides which tables are visited, so
 * addTable can make a table that is listed, unlisted or listed under a chosen entry type. changeTo
 * runs the change and returns the table names it reported, and the tests then reopen the tables to
 * compare their rows. A table that fails to open must leave the others untouched.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "chanproj_fixture.h"
#include "chanproj_tables.h"
#include "table.h"
#include "table_file.h"

namespace velmora {
namespace {

class RegisterNumberTest : public test::ChanprojTest {
protected:
    void SetUp() override
    {
        ChanprojTest::SetUp();
        reg = makeRegister(QStringLiteral("VELDATA/AB12"), QStringLiteral("AB12"));
        auto velpj = openTableFile(tablePath(reg, QStringLiteral("VELPJ")));
        // The second row holds OLD instead of AB12, so the tests can tell whether rows are
        // rewritten whatever number they held before.
        Record second = velpj->blankRecord();
        second.set(QStringLiteral("PROJECTNO"), QStringLiteral("OLD"));
        velpj->append(second);
    }

    // A further table in the register folder with the given fields and one row.
    void addTable(const QString& name, const QVector<FieldDef>& fields, bool listed, const QString& entryType = {})
    {
        auto table = createTableFile(tablePath(reg, name), TableDef{name, fields, {}});
        Record row = table->blankRecord();
        // Only the first field is filled, with AB12 or 12 according to its type, so fields must
        // not be empty.
        row.set(fields.first().name,
                fields.first().type == FieldType::Character ? QVariant(QStringLiteral("AB12")) : QVariant(12));
        table->append(row);
        if (!listed)
            return;
        auto database = openDatabaseFile(reg + schema::kDatabaseFile);
        // Without an entry type, addTable() of the database file writes the entry. Otherwise the
        // entry is built by hand, so that OBJECTTYPE can have a spelling of the test's choosing,
        // such as TABLE.
        if (entryType.isEmpty()) {
            database->addTable(name);
            return;
        }
        Record entry = database->entriesTable().blankRecord();
        entry.set(QStringLiteral("OBJECTID"), 90);
        entry.set(QStringLiteral("PARENTID"), 1);
        entry.set(QStringLiteral("OBJECTTYPE"), entryType);
        entry.set(QStringLiteral("OBJECTNAME"), name);
        database->entriesTable().append(entry);
    }

    QStringList changeTo(const QString& number)
    {
        QStringList shown;
        // The callback gathers the names in the order reported, which lets tests check the
        // sequence as well as the set.
        setRegisterNumber(reg, number, [&](const QString& table) { shown.append(table); });
        return shown;
    }

    QString reg;
};

TEST_F(RegisterNumberTest, EveryRowOfEveryListedTableWithACharacterNumberGetsTheNumber)
{
    const FieldDef charNumber{QStringLiteral("PROJECTNO"), FieldType::Character, 10, 0};
    // Four tables, each differing in one respect: a plain listed one, one with its entry type in
    // capitals, one that exists only as a file, and one whose number field is numeric.
    addTable(QStringLiteral("EXTRAS"), {charNumber}, true);
    addTable(QStringLiteral("UPPERTYPE"), {charNumber}, true, QStringLiteral("TABLE"));
    addTable(QStringLiteral("UNLISTED"), {charNumber}, false);
    addTable(QStringLiteral("NUMERIC"), {{QStringLiteral("PROJECTNO"), FieldType::Numeric, 10, 0}}, true);

    const QStringList shown = changeTo(QStringLiteral("CD34"));

    // NUMERIC is reported although its value stays as it was, so a reported name means the table
    // was visited, not that it was changed. UNLISTED does not appear.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("VELPJ"), QStringLiteral("VELPM"), QStringLiteral("VELASSET"),
                                  QStringLiteral("EXTRAS"), QStringLiteral("UPPERTYPE"), QStringLiteral("NUMERIC")}));
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")),
              (QStringList{QStringLiteral("CD34"), QStringLiteral("CD34")}));
    // The title keeps its AB12: only the PROJECTNO field is rewritten, not the same text elsewhere
    // in the row.
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJTITLE")),
              (QStringList{QStringLiteral("FLEET AB12"), QString()}));
    EXPECT_EQ(column(reg, QStringLiteral("EXTRAS"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("CD34")});
    EXPECT_EQ(column(reg, QStringLiteral("UPPERTYPE"), QStringLiteral("PROJECTNO")),
              QStringList{QStringLiteral("CD34")});
    EXPECT_EQ(column(reg, QStringLiteral("UNLISTED"), QStringLiteral("PROJECTNO")),
              QStringList{QStringLiteral("AB12")});
    EXPECT_EQ(
        openTableFile(tablePath(reg, QStringLiteral("NUMERIC")))->rows().first().number(QStringLiteral("PROJECTNO")),
        12);
}

TEST_F(RegisterNumberTest, TheNumberIsStoredAsEnteredWithinTheFieldWidth)
{
    // The entry has 12 characters and the field 10, so the last two are cut off. The leading blank
    // counts as a character and is kept.
    changeTo(QStringLiteral(" X1234567890"));
    EXPECT_EQ(openTableFile(tablePath(reg, QStringLiteral("VELPJ")))->rows().first().text(QStringLiteral("PROJECTNO")),
              QStringLiteral(" X12345678"));
    // A short number is filled up to the field width: AB gets eight blanks.
    EXPECT_EQ(registerNumberKey(QStringLiteral("AB")), QStringLiteral("AB        "));
}

TEST_F(RegisterNumberTest, AListedTableWithoutItsFileIsPassedOver)
{
    auto database = openDatabaseFile(reg + schema::kDatabaseFile);
    database->addTable(QStringLiteral("GONE"));
    // Releases the database file before the change opens it.
    database.reset();

    // The name is still reported when there is no file behind it, and the remaining tables get
    // their number as usual.
    EXPECT_EQ(changeTo(QStringLiteral("CD34")).last(), QStringLiteral("GONE"));
    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")).first(), QStringLiteral("CD34"));
}

TEST_F(RegisterNumberTest, ATableThatCannotBeOpenedLeavesEveryTableAsItWas)
{
    const FieldDef charNumber{QStringLiteral("PROJECTNO"), FieldType::Character, 10, 0};
    addTable(QStringLiteral("EXTRAS"), {charNumber}, true);
    auto database = openDatabaseFile(reg + schema::kDatabaseFile);
    // BROKEN is listed after VELPJ and EXTRAS, so a change that wrote each table as it reached it
    // would already have altered both before failing.
    database->addTable(QStringLiteral("BROKEN"));
    database.reset();
    QFile broken(tablePath(reg, QStringLiteral("BROKEN")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A file full of the letter x has no valid table header, which makes opening it fail, unlike a
    // missing file, which is passed over.
    broken.write(QByteArray(4096, 'x'));
    broken.close();

    EXPECT_THROW(changeTo(QStringLiteral("CD34")), TableError);

    EXPECT_EQ(column(reg, QStringLiteral("VELPJ"), QStringLiteral("PROJECTNO")),
              (QStringList{QStringLiteral("AB12"), QStringLiteral("OLD")}));
    EXPECT_EQ(column(reg, QStringLiteral("EXTRAS"), QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("AB12")});
}

}  // namespace
}  // namespace velmora
