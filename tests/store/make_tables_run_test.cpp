/*
 * Checks what a completed run leaves behind, for new registers and for existing ones. A new
 * register gets its container, tables, tags and any default rows; an existing one is packed and
 * indexed again with its live data kept. The tests call make() through the fixture, then compare
 * the files on disk and the recorded progress texts, whose order counts. Tables are opened
 * exclusively, so changes made between two runs sit in blocks that close their handles before the
 * next run.
 */
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "make_tables_fixture.h"
#include "table_file.h"

namespace velmora {
namespace {

using test::MakeTablesTest;

// Joins name, type number, width and decimals into one text per field, so a single list comparison
// covers all four and a mismatch prints legibly.
QStringList fieldNames(const QVector<FieldDef>& fields)
{
    QStringList names;
    for (const FieldDef& f : fields)
        names.append(QStringLiteral("%1 %2 %3 %4").arg(f.name).arg(int(f.type)).arg(f.width).arg(f.decimals));
    return names;
}

// Covers a tag's name and expression; the third value of a TagDef does not appear in the text and
// so is not compared.
QStringList tagTexts(const QVector<TagDef>& tags)
{
    QStringList texts;
    for (const TagDef& t : tags)
        texts.append(t.name + QStringLiteral(" on ") + t.expression);
    return texts;
}

TEST_F(MakeTablesTest, NewRegisterHasEveryTableOfTheFirstStructureInItsDatabase)
{
    ASSERT_EQ(make(), MakeTablesResult::Done);
    auto database = openDatabaseFile(reg + QStringLiteral("Velmora.DBC"));
    QStringList names;
    for (const schema::RegisterTable& t : schema::registerTables()) {
        names.append(t.name);
        auto table = open(t.name);
        // A new table has the fields of the first structure only, even where the schema knows
        // later ones.
        EXPECT_EQ(fieldNames(table->fields()), fieldNames(t.def(schema::kStructure100).fields)) << t.name.toStdString();
        EXPECT_EQ(tagTexts(table->tags()), tagTexts(t.tags)) << t.name.toStdString();
        // VELPM is the exception because a run without default codes gives it one starting row,
        // checked below.
        if (t.name != QLatin1String("VELPM")) {
            EXPECT_EQ(table->recordCount(), 0) << t.name.toStdString();
        }
    }
    // Compares order as well as names: the container lists the tables in the order of the schema.
    EXPECT_EQ(database->tableNames(), names);
    auto codes = open(QStringLiteral("VELPM"));
    // The starting row is designator 0 with code -1 and the text 1.00.
    EXPECT_EQ(texts(*codes, QStringLiteral("DESIGNATOR")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(texts(*codes, QStringLiteral("CODE")), QStringList{QStringLiteral("-1")});
    EXPECT_EQ(texts(*codes, QStringLiteral("DESCRIP")), QStringList{QStringLiteral("1.00")});
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
}

// Fixes both the sequence of tables and the wording in each box, which differs: some show
// "Creating...", others their own name, and only some announce their indexing. VELPM ends with one
// record, its starting row.
TEST_F(MakeTablesTest, NewRegisterShowsCreatingAndIndexingInEachBox)
{
    ASSERT_EQ(make(), MakeTablesResult::Done);
    const QString none = QStringLiteral("Done:       0 Records");
    EXPECT_EQ(progress.shown, (QStringList{
                                  "message: Creating Database",
                                  "message: Creating Tables",
                                  "VELPJ: Creating...",
                                  "VELPJ: Indexing...",
                                  "VELPJ: " + none,
                                  "VELPM: Creating...",
                                  "VELPM: Indexing VELPM...",
                                  "VELPM: Done:       1 Records",
                                  "VELASSET: VELASSET...",
                                  "VELASSET: " + none,
                                  "VELEVENT: VELEVENT...",
                                  "VELEVENT: " + none,
                                  "VELATT: VELATT...",
                                  "VELATT: Indexing VELATT...",
                                  "VELATT: Indexing VELATT1...",
                                  "VELATT: " + none,
                                  "VELDRIVE: VELDRIVE...",
                                  "VELDRIVE: " + none,
                                  "VELUSER: VELUSER...",
                                  "VELUSER: " + none,
                                  "VELHOL: Creating...",
                                  "VELHOL: Indexing...",
                                  "VELHOL: " + none,
                              }));
}

// No "message:" lines appear because the container is already there. The counts are those after
// packing: VELPJ goes from 2 records to 1 and VELASSET from 5 to 3. VELEVENT, VELDRIVE and VELUSER
// show nothing but their final count.
TEST_F(MakeTablesTest, ExistingRegisterShowsPackingAndIndexingInEachBox)
{
    makeUsedRegister();
    ASSERT_EQ(make(), MakeTablesResult::Done);
    const QString none = QStringLiteral("Done:       0 Records");
    EXPECT_EQ(progress.shown, (QStringList{
                                  "VELPJ: Packing...",
                                  "VELPJ: Indexing...",
                                  "VELPJ: Done:       1 Records",
                                  "VELPM: Packing...",
                                  "VELPM: Indexing VELPM...",
                                  "VELPM: Done:       1 Records",
                                  "VELASSET: Packing...",
                                  "VELASSET: Done:       3 Records",
                                  "VELEVENT: Done:       2 Records",
                                  "VELATT: Packing VELATT...",
                                  "VELATT: Indexing VELATT...",
                                  "VELATT: Indexing VELATT1...",
                                  "VELATT: " + none,
                                  "VELDRIVE: " + none,
                                  "VELUSER: " + none,
                                  "VELHOL: Packing...",
                                  "VELHOL: Indexing...",
                                  "VELHOL: " + none,
                              }));
}

// Only the container is lost. The messages are those of a new register, but the first table is
// packed and not created, so tables already in the folder are kept and entered in the new
// container.
TEST_F(MakeTablesTest, LostContainerIsMadeAnewListingTheTablesFound)
{
    makeUsedRegister();
    ASSERT_TRUE(QFile::remove(reg + QStringLiteral("Velmora.DBC")));
    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_EQ(progress.shown.mid(0, 3),
              (QStringList{"message: Creating Database", "message: Creating Tables", "VELPJ: Packing..."}));
    QStringList names;
    for (const schema::RegisterTable& t : schema::registerTables())
        names.append(t.name);
    EXPECT_EQ(openDatabaseFile(reg + QStringLiteral("Velmora.DBC"))->tableNames(), names);
    EXPECT_EQ(open(QStringLiteral("VELASSET"))->recordCount(), 3);
}

// 250000 has six digits and gets two blanks in front. 123456789 has nine, one more than the width,
// and is shown whole instead of being cut.
TEST_F(MakeTablesTest, DoneCountIsRightAlignedInEightCharacters)
{
    EXPECT_EQ(doneText(0), QStringLiteral("Done:       0 Records"));
    EXPECT_EQ(doneText(250000), QStringLiteral("Done:  250000 Records"));
    EXPECT_EQ(doneText(123456789), QStringLiteral("Done:123456789 Records"));
}

// Records 2 and 4 of five were deleted, so the former 1, 3 and 5 become 1, 2 and 3.
TEST_F(MakeTablesTest, PackingRemovesDeletedRecordsForGoodAndRenumbers)
{
    makeUsedRegister();
    ASSERT_EQ(make(), MakeTablesResult::Done);
    auto assets = open(QStringLiteral("VELASSET"));
    EXPECT_EQ(assets->recordCount(), 3);
    EXPECT_EQ(texts(*assets, QStringLiteral("REGNO")),
              (QStringList{QStringLiteral("AB12CDE"), QStringLiteral("XY99ZZZ"), QStringLiteral("CD34EFG")}));
    QList<qint64> recnos;
    for (const Record& r : assets->rows())
        recnos.append(r.recno());
    EXPECT_EQ(recnos, (QList<qint64>{1, 2, 3}));
    // By this tag CD34EFG comes before XY99ZZZ, the reverse of record order. The index must
    // therefore have been rebuilt to point at the new record numbers.
    EXPECT_EQ(texts(*assets, QStringLiteral("REGNO"), QStringLiteral("VELASS4")),
              (QStringList{QStringLiteral("AB12CDE"), QStringLiteral("CD34EFG"), QStringLiteral("XY99ZZZ")}));
    auto header = open(QStringLiteral("VELPJ"));
    EXPECT_EQ(texts(*header, QStringLiteral("PROJECTNO")), QStringList{QStringLiteral("FLEET1")});
    EXPECT_EQ(header->recordCount(), 1);
}

TEST_F(MakeTablesTest, TagsAreBuiltFromTheSchemaReplacingTheOnesFound)
{
    makeUsedRegister();
    {
        // Sets up three faults in the tags: VELASS1 with another expression, OLDTAG that the
        // schema does not have, and VELEVENT with no tags at all.
        auto assets = open(QStringLiteral("VELASSET"));
        assets->removeAllTags();
        assets->addTag({QStringLiteral("VELASS1"), QStringLiteral("REGNO"), true});
        assets->addTag({QStringLiteral("OLDTAG"), QStringLiteral("MODEL"), false});
        auto events = open(QStringLiteral("VELEVENT"));
        events->removeAllTags();
    }
    ASSERT_EQ(make(), MakeTablesResult::Done);
    for (const char* name : {"VELASSET", "VELEVENT"}) {
        auto table = open(QLatin1String(name));
        EXPECT_EQ(tagTexts(table->tags()), tagTexts(schema::registerTable(QLatin1String(name)).tags)) << name;
    }
    auto assets = open(QStringLiteral("VELASSET"));
    assets->setOrder(QStringLiteral("VELASS1"));
    // Finds the vehicle by its code, padded to ten characters. With VELASS1 still on REGNO there
    // would be no such key.
    ASSERT_TRUE(assets->seek(QStringLiteral("         3")));
    EXPECT_EQ(assets->record().text(QStringLiteral("REGNO")).trimmed(), QStringLiteral("XY99ZZZ"));
}

// A run creates tables in the first structure but must not cut existing ones back to it.
TEST_F(MakeTablesTest, UpgradedTablesKeepTheirLaterFields)
{
    makeUsedRegister();
    {
        auto assets = open(QStringLiteral("VELASSET"));
        // Adds the fields of the next structure with the value 7 in every row, so that both the
        // columns and their contents can be recognised after the pack.
        for (const FieldDef& f : schema::registerTable(QStringLiteral("VELASSET")).fieldsAddedIn(schema::kStructure101))
            assets->addField(f, 7);
    }
    ASSERT_EQ(make(), MakeTablesResult::Done);
    auto assets = open(QStringLiteral("VELASSET"));
    EXPECT_EQ(fieldNames(assets->fields()), fieldNames(schema::registerTable(QStringLiteral("VELASSET")).def().fields));
    EXPECT_EQ(texts(*assets, QStringLiteral("MILEAGE")), (QStringList{"7", "7", "7"}));
}

// Adds a DEFAULTS folder, from which a run fills the VELPM and VELHOL tables it creates.
class MakeTablesDefaultsTest : public MakeTablesTest {
protected:
    // The base must come first, since it sets the path that is created here.
    void SetUp() override
    {
        MakeTablesTest::SetUp();
        QDir().mkpath(defaults);
    }

    // A default table of the register's structure, holding rows.
    void writeDefaults(const QString& fileName, const QString& table, const QVector<QMap<QString, QVariant>>& rows,
                       const QList<qint64>& deleted = {})
    {
        // Uses the full current structure, which may have more fields than the table a run
        // creates. The deleted numbers count from 1 in the order of the rows.
        auto made = createTableFile(defaults + fileName, schema::registerTable(table).def());
        append(*made, rows);
        remove(*made, deleted);
    }
};

// Of the five default rows the deleted DT is not taken. Only the first of the two rows with code
// -1 is set back to 1.00; the second keeps 1.01.
TEST_F(MakeTablesDefaultsTest, NewRegisterTakesTheDefaultCodesAndStartsAtTheFirstStructure)
{
    writeDefaults(QStringLiteral("VELPM.DBF"), QStringLiteral("VELPM"),
                  {{{"DESIGNATOR", "0"}, {"CODE", "-2"}, {"DESCRIP", "SAT,SUN,"}},
                   {{"DESIGNATOR", "0"}, {"CODE", "-1"}, {"DESCRIP", "1.01"}},
                   {{"DESIGNATOR", "0"}, {"CODE", "AI"}, {"FLAG", true}, {"COMMENT", "automatic codes"}},
                   {{"DESIGNATOR", "0"}, {"CODE", "-1"}, {"DESCRIP", "1.01"}},
                   {{"DESIGNATOR", "0"}, {"CODE", "DT"}, {"DESCRIP", "US"}}},
                  {5});
    ASSERT_EQ(make(), MakeTablesResult::Done);
    auto codes = open(QStringLiteral("VELPM"));
    // The starting row stays in the file, deleted, until the next pack.
    EXPECT_EQ(codes->recordCount(), 5);
    // The count shown includes the deleted starting row: four rows taken plus that one make 5.
    EXPECT_TRUE(progress.shown.contains(QStringLiteral("VELPM: Done:       5 Records")));
    EXPECT_EQ(texts(*codes, QStringLiteral("CODE")), (QStringList{"-2", "-1", "AI", "-1"}));
    EXPECT_EQ(texts(*codes, QStringLiteral("DESCRIP")), (QStringList{"SAT,SUN,", "1.00", "", "1.01"}));
    EXPECT_EQ(texts(*codes, QStringLiteral("COMMENT")), (QStringList{"", "", "automatic codes", ""}));
    codes->setOrder(QStringLiteral("VELPM"));
    // The key is the designator followed by the code. Finding AI through the index shows that the
    // copied rows were indexed, and its flag that logical values come across.
    ASSERT_TRUE(codes->seek(QStringLiteral("0AI")));
    EXPECT_TRUE(codes->record().logical(QStringLiteral("FLAG")));
}

// The lower-case file name must be found as well. The starting row gives way to the defaults even
// though they have no code -1, so one live row and one deleted row remain.
TEST_F(MakeTablesDefaultsTest, DefaultCodesWithoutAVersionRowLeaveTheRegisterWithout)
{
    writeDefaults(QStringLiteral("velpm.dbf"), QStringLiteral("VELPM"),
                  {{{"DESIGNATOR", "0"}, {"CODE", "-3"}, {"DESCRIP", "21"}}});
    ASSERT_EQ(make(), MakeTablesResult::Done);
    auto codes = open(QStringLiteral("VELPM"));
    EXPECT_EQ(texts(*codes, QStringLiteral("CODE")), QStringList{"-3"});
    EXPECT_EQ(codes->recordCount(), 2);
}

// A holiday without a date is taken like the others and sorts before the dated ones. There is no
// starting row here, so the count is exactly the three defaults.
TEST_F(MakeTablesDefaultsTest, NewRegisterTakesTheDefaultHolidays)
{
    writeDefaults(QStringLiteral("VELHOL.DBF"), QStringLiteral("VELHOL"),
                  {{{"HDATE", QDate(2026, 12, 25)}}, {{"HDATE", QDate(2026, 1, 1)}}, {{"HDATE", QDate()}}});
    ASSERT_EQ(make(), MakeTablesResult::Done);
    auto holidays = open(QStringLiteral("VELHOL"));
    EXPECT_EQ(texts(*holidays, QStringLiteral("HDATE"), QStringLiteral("VELHOL")),
              (QStringList{"", "2026-01-01", "2026-12-25"}));
    EXPECT_TRUE(progress.shown.contains(QStringLiteral("VELHOL: Done:       3 Records")));
}

// What counts is that the table exists, not that it has rows: VELHOL is empty and still does not
// receive the default holiday.
TEST_F(MakeTablesDefaultsTest, ExistingTablesDoNotTakeDefaults)
{
    makeUsedRegister();
    writeDefaults(QStringLiteral("VELPM.DBF"), QStringLiteral("VELPM"),
                  {{{"DESIGNATOR", "0"}, {"CODE", "-3"}, {"DESCRIP", "21"}}});
    writeDefaults(QStringLiteral("VELHOL.DBF"), QStringLiteral("VELHOL"), {{{"HDATE", QDate(2026, 12, 25)}}});
    ASSERT_EQ(make(), MakeTablesResult::Done);
    EXPECT_EQ(texts(*open(QStringLiteral("VELPM")), QStringLiteral("CODE")), QStringList{"-1"});
    EXPECT_EQ(open(QStringLiteral("VELHOL"))->recordCount(), 0);
}

TEST_F(MakeTablesTest, FurtherMemberTablesArePackedOnlyAndUnusableOnesSkipped)
{
    makeUsedRegister();
    // Carries a tag that the schema knows nothing of, to see that packing a further member keeps
    // its tags.
    const TableDef extraDef{QStringLiteral("EXTRA"),
                            {{QStringLiteral("NAME"), FieldType::Character, 10, 0}},
                            {{QStringLiteral("EXTRA1"), QStringLiteral("NAME"), true}}};
    {
        auto extra = createTableFile(pathOf(QStringLiteral("EXTRA")), extraDef);
        append(*extra, {{{"NAME", "KEEP"}}, {{"NAME", "DROP"}}, {{"NAME", "ALSO"}}});
        remove(*extra, {2});
        // A table outside the register folder that an entry points at.
        auto outside = createTableFile(tablePath(root(), QStringLiteral("OUTSIDE")), extraDef);
        append(*outside, {{{"NAME", "DROP"}}});
        remove(*outside, {1});
        writeFile(pathOf(QStringLiteral("BROKEN")), "not a table at all");
        auto database = openDatabaseFile(reg + QStringLiteral("Velmora.DBC"), OpenMode::Exclusive);
        // One usable member, one without a file, one whose file is no table, one outside the
        // folder, and one whose entry is deleted again just below.
        for (const char* name : {"EXTRA", "MISSING", "BROKEN", "../OUTSIDE", "GONE"})
            database->addTable(QLatin1String(name));
        database->removeTable(QStringLiteral("GONE"));
        // Entries repeating a name, in another letter case too, are handled once.
        for (const char* name : {"velasset", "Extra"}) {
            Record entry = database->entriesTable().blankRecord();
            entry.set(QStringLiteral("OBJECTTYPE"), QStringLiteral("Table"));
            entry.set(QStringLiteral("OBJECTNAME"), QLatin1String(name));
            database->entriesTable().append(entry);
        }
    }
    ASSERT_EQ(make(), MakeTablesResult::Done);
    // The unusable members are still announced before they are passed over. GONE is not, because
    // its entry is deleted, and the repeated names add no further lines.
    const QStringList others = progress.shown.filter(QStringLiteral("Others: "));
    EXPECT_EQ(others,
              (QStringList{"Others: EXTRA...", "Others: MISSING...", "Others: BROKEN...", "Others: ../OUTSIDE..."}));
    auto extra = openTableFile(pathOf(QStringLiteral("EXTRA")), OpenMode::Exclusive);
    // DROP is gone, and KEEP and ALSO remain.
    EXPECT_EQ(extra->recordCount(), 2);
    EXPECT_EQ(tagTexts(extra->tags()), tagTexts(extraDef.tags));
    // The table outside still has its deleted record, so the run did not pack it even though the
    // path leads to a usable table.
    EXPECT_EQ(openTableFile(tablePath(root(), QStringLiteral("OUTSIDE")))->recordCount(), 1);
    // The container's deleted entry is gone.
    auto container = openTableFile(reg + QStringLiteral("Velmora.DBC"));
    // Both counts agree only if no deleted record is left, so the container itself was packed too.
    EXPECT_EQ(container->recordCount(), container->liveCount());
}

TEST_F(MakeTablesTest, PackingCopiesAndArchivesAreDeletedWhateverTheirLetterCase)
{
    struct Case {
        const char* file;
        bool deleted;
    };
    // The whole extension decides. BAK, ZIP, TB, TBK and TBZ go in any letter case, while ZIPPED
    // and BAKED stay. Letters in the base name, as in BAK.TXT or TB.DBF, do not count, and neither
    // does ATB without a dot.
    const Case cases[] = {
        {"VELASSET.BAK", true}, {"old.bak", true},  {"VELEVENT.TBK", true}, {"x.tb", true},       {"Y.Tbz", true},
        {"BACKUP.ZIP", true},   {"mine.zip", true}, {".zip", true},         {"NOTES.TXT", false}, {"BAK.TXT", false},
        {"A.ZIPPED", false},    {"TB.DBF", false},  {"A.BAKED", false},     {"ATB", false},
    };
    makeUsedRegister();
    for (const Case& c : cases)
        writeFile(reg + QLatin1String(c.file), "x");
    // A folder whose name matches must survive, as only files are to be deleted.
    QDir().mkpath(reg + QStringLiteral("FOLDER.ZIP"));
    ASSERT_EQ(make(), MakeTablesResult::Done);
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(reg + QLatin1String(c.file)), !c.deleted) << c.file;
    EXPECT_TRUE(QFileInfo(reg + QStringLiteral("FOLDER.ZIP")).isDir());
    // The clean-up must leave the register's own tables in place.
    for (const schema::RegisterTable& t : schema::registerTables())
        EXPECT_TRUE(tableFileExists(pathOf(t.name))) << t.name.toStdString();
}

}  // namespace
}  // namespace velmora
