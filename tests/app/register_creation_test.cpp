/*
 * Runs whole passes of the main loop over a folder in a temporary root and checks the register
 * they leave on disk. The fixture swaps two screen hooks: the data location is pinned to one
 * folder, and the main menu becomes a counter, so a raised count means the register was opened.
 * Modal screens are answered by steps queued before the pass starts. The files written are then
 * read through the sqlite3 shell, so the engine does not vouch for its own output.
 */
#include <QDir>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include "datamake.h"
#include "installed.h"
#include "main_loop.h"
#include "maketabl.h"
#include "modal_steps.h"
#include "program_end.h"
#include "program_parts.h"
#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "scripted_ui.h"
#include "structur.h"
#include "temp_root.h"

namespace velmora {
namespace {

// Asks the sqlite3 shell, which knows nothing of the engine, about a file.
QStringList sqlite(const QString& file, const QString& sql)
{
    // A shell that does not start or a statement that fails gives an empty list, as only standard
    // output is read; callers compare against expected rows, so that shows up as a mismatch.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    shell.waitForFinished(10000);
    // The output ends in a newline, so splitting "A\nB\n" would leave an empty third part;
    // skipping empty parts gives two rows. Blanks inside a row are kept.
    return QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class RegisterCreationTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        ASSERT_TRUE(test::installed("sqlite3", "sqlite3"));
        installProgramParts();
        RegisterScreens screens = registerScreens();
        register_ = folder(QStringLiteral("VELDATA/FLEET1"));
        // Runs in each pass, so it sets the location again even after an earlier pass has changed
        // it.
        screens.getDataLocation = [this] {
            pv().datalocation = register_;
            return true;
        };
        screens.mainMenu = [this] { ++mainMenus_; };
        setRegisterScreens(std::move(screens));
    }
    void TearDown() override
    {
        // The installed hooks capture this fixture, so they are taken out before it is destroyed.
        setRegisterScreens({});
        TempRootTest::TearDown();
    }

    // A pass of the main loop over the empty folder: the user agrees to
    // create the register, the table make runs, the structure is brought up
    // to date.
    void passCreatingTheRegister()
    {
        // The steps must be queued before mainLoopPass and outlive it, because the screens open
        // and close inside that call.
        test::ModalSteps steps;
        steps
            .then(QStringLiteral("DATAMAKE"), [](QWidget& s) { static_cast<DATAMAKE&>(s).createButton()->click(); })
            // The table make runs and closes by itself in between.
            .then(QStringLiteral("STRUCTUR"), [](QWidget& s) {
                auto& screen = static_cast<STRUCTUR&>(s);
                screen.updateButton()->click();
                screen.doneButton()->click();
            });
        mainLoopPass();
    }

    test::ScriptedUi ui_;
    // File names are appended directly, so this has to end in a slash.
    QString register_;
    int mainMenus_ = 0;
};

TEST_F(RegisterCreationTest, AnEmptyFolderBecomesARegisterOfTheCurrentStructure)
{
    passCreatingTheRegister();

    EXPECT_EQ(mainMenus_, 1);
    EXPECT_TRUE(QFile::exists(register_ + QStringLiteral("Velmora.DBC")));
    EXPECT_FALSE(QFile::exists(register_ + QStringLiteral("LOCKED.DCT")));
    for (const schema::RegisterTable& table : schema::registerTables()) {
        const QString file = register_ + table.name + QStringLiteral(".DBF");
        SCOPED_TRACE(file.toStdString());
        QStringList expected;
        for (const FieldDef& field : table.def().fields)
            expected << field.name;
        QStringList columns;
        // An unescaped _ in LIKE matches any one character, so '_%' would exclude every column.
        // Escaped, it drops just the names that start with an underscore, such as _deleted, which
        // the schema's field list does not hold.
        for (const QString& row : sqlite(file, QStringLiteral("SELECT name FROM pragma_table_info('%1') "
                                                              "WHERE name NOT LIKE '\\_%' ESCAPE '\\'")
                                                   .arg(table.name)))
            columns << row;
        // Comparing lists checks the order of the columns as well as their names.
        EXPECT_EQ(columns, expected);
        const QStringList indexes = sqlite(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                                "ORDER BY name"));
        for (const TagDef& tag : table.tags)
            EXPECT_TRUE(indexes.contains(QStringLiteral("tag_") + tag.name)) << tag.name.toStdString();
    }
    // The stored value keeps its padding: "1.01" is 4 characters, followed by 26 blanks to make
    // 30.
    EXPECT_EQ(
        sqlite(register_ + QStringLiteral("VELPM.DBF"),
               QStringLiteral("SELECT DESCRIP FROM VELPM WHERE DESIGNATOR = '0' AND CODE = '-1' AND _deleted = 0")),
        QStringList{QStringLiteral("1.01").leftJustified(30)});
}

// The tables do not depend on the container, so a damaged one is named and
// the register opens; Pack and Reindex, reached from the menu, makes it again.
TEST_F(RegisterCreationTest, ADamagedDatabaseFileIsReportedAndPackAndReindexMakesItAgain)
{
    ui_.answers.assign(2, Answer::Ok);  // one Ok for each message below
    passCreatingTheRegister();
    ASSERT_EQ(mainMenus_, 1);
    const QString container = register_ + QStringLiteral("Velmora.DBC");
    // Cutting the file to zero bytes keeps it in place, so the pass meets a damaged container and
    // not an absent one.
    ASSERT_TRUE(QFile(container).resize(0));
    ui_.messages.clear();

    RegisterScreens screens = registerScreens();
    screens.mainMenu = [this] {
        ++mainMenus_;
        MAKETABL pack(false);
        pack.doIt();
    };
    // Passed as a copy, since the same set is changed and installed again below.
    setRegisterScreens(screens);
    // The count is raised before the pack starts, so 2 shows that the damaged container did not
    // stop the register from opening.
    EXPECT_THROW(mainLoopPass(), ProgramEnded);
    EXPECT_EQ(mainMenus_, 2);
    ASSERT_EQ(ui_.messages.size(), 2);
    EXPECT_EQ(ui_.messages[0].text, QStringLiteral("The database file ") + container +
                                        QStringLiteral(" is damaged.\n\nThe register's tables are intact. Pack and "
                                                       "Reindex on the Other Utilities screen makes the database file "
                                                       "again."));
    EXPECT_EQ(ui_.messages[0].title, QStringLiteral("Problem"));
    EXPECT_EQ(ui_.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(ui_.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(ui_.messages[1].text, QStringLiteral("Sorry - You Now Have To Exit and ReLoad Velmora System"));
    EXPECT_EQ(sqlite(container, QStringLiteral("SELECT count(*) FROM Velmora WHERE OBJECTTYPE LIKE 'Table%' AND "
                                               "_deleted = 0")),
              QStringList{QString::number(schema::registerTables().size())});

    // Opened again, the register is taken without a word.
    screens.mainMenu = [this] { ++mainMenus_; };
    setRegisterScreens(screens);
    ui_.messages.clear();
    mainLoopPass();
    EXPECT_EQ(mainMenus_, 3);
    EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(RegisterCreationTest, DecliningTheQuestionLeavesTheFolderEmpty)
{
    test::ModalSteps steps;
    steps.then(QStringLiteral("DATAMAKE"), [](QWidget& s) { static_cast<DATAMAKE&>(s).declineButton()->click(); });
    mainLoopPass();
    EXPECT_EQ(mainMenus_, 0);
    // The hook had set the register's folder, so this value shows that declining replaced it.
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
    EXPECT_TRUE(QDir(register_).isEmpty());
}

}  // namespace
}  // namespace velmora
