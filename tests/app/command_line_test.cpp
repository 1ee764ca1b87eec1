/*
 * Checks how arguments become program settings and how the version query is answered. The
 * parameterised cases apply an argument list to freshly reset program variables and compare the
 * results; the remaining tests call the functions directly or run the built program as a process
 * of its own.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "command_line.h"
#include "program_variables.h"

namespace velmora {
namespace {

struct CommandLineCase {
    QStringList arguments;
    QString doclocation;  // empty: unchanged
    QString fixdays;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {
protected:
    // applyCommandLine writes to the shared program variables, so without this reset a location
    // set by one case would still be there in the next.
    void SetUp() override { resetProgramVariables(); }
};

// Eight characters and sixteen blanks: the expected value is 24 characters long, padding included.
const QString ukStandard = QStringLiteral("SAT,SUN,") + QString(16, u' ');

TEST_P(CommandLineTest, FoldsTheArgumentsIntoOneOption)
{
    const CommandLineCase& c = GetParam();
    // Read before the arguments are applied, so that cases without a location can show it was left
    // alone.
    const QString defaultLocation = pv().doclocation;
    applyCommandLine(c.arguments);
    EXPECT_EQ(pv().doclocation, c.doclocation.isEmpty() ? defaultLocation : c.doclocation);
    EXPECT_EQ(pv().docdefault, c.doclocation.isEmpty());
    EXPECT_EQ(pv().fixdays, c.fixdays);
}

// The arguments are joined before being read, so the first option takes all that follows: -P/x
// with -IUKSTD gives the location "/x -IUKSTD/" and no fixdays. A closing slash is added unless
// the path already ends in a slash or backslash. The option letter may be in either case, but
// UKSTD must be in capitals: ukstd is kept literally.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{"-PC:\\Fleet", "Data\\"}, "C:\\Fleet Data\\", ""},
        CommandLineCase{{"-P'C:\\Shared Registers'"}, "C:\\Shared Registers/", ""},
        CommandLineCase{{"-P'/srv/Shared", "Registers'"}, "/srv/Shared Registers/", ""},
        CommandLineCase{{"-p/srv/fleet"}, "/srv/fleet/", ""}, CommandLineCase{{"-P/srv/fleet/"}, "/srv/fleet/", ""},
        CommandLineCase{{"-P/srv/a  b"}, "/srv/a  b/", ""}, CommandLineCase{{"-P/x", "-IUKSTD"}, "/x -IUKSTD/", ""},
        CommandLineCase{{"-IUKSTD"}, "", ukStandard}, CommandLineCase{{"-iUKSTD"}, "", ukStandard},
        CommandLineCase{{"-IUKSTDX"}, "", ukStandard}, CommandLineCase{{"-Iukstd"}, "", "ukstd"},
        CommandLineCase{{"-ISAT,SUN"}, "", "SAT,SUN"}, CommandLineCase{{"-IUKSTD", "-P/x"}, "", ukStandard},
        CommandLineCase{{"-X/srv"}, "", ""}, CommandLineCase{{"/srv/fleet"}, "", ""}, CommandLineCase{{}, "", ""}));

TEST(VersionQuery, IsTheOptionAloneAndAnswersWithTheProgramsVersion)
{
    EXPECT_TRUE(isVersionQuery({"--version"}));
    EXPECT_FALSE(isVersionQuery({"--Version"}));
    EXPECT_FALSE(isVersionQuery({"--version", "x"}));
    EXPECT_FALSE(isVersionQuery({"-P--version"}));
    EXPECT_FALSE(isVersionQuery({}));
    EXPECT_EQ(versionText(), QStringLiteral("Velmora 1.01C"));
}

// The built program answers before it needs a display or touches its
// single-instance file, document location or program folder.
TEST(VersionQuery, TheProgramAnswersBeforeItStarts)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Starts empty, not as a copy of the test's own environment, so the program is handed just the
    // variables inserted below.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("VELMORA_ROOT"), root.path());
    environment.insert(QStringLiteral("HOME"), root.path());
    const QString program = QStringLiteral(VELMORA_PROGRAM);
    // Names are listed before and after the run, so a file added or removed beside the program
    // makes the test fail.
    const QStringList before = QDir(QFileInfo(program).path()).entryList(QDir::AllEntries | QDir::Hidden);
    QProcess process;
    process.setProcessEnvironment(environment);  // no DISPLAY, no QT_QPA_PLATFORM
    process.start(program, {QStringLiteral("--version")});
    // A program that went on to start up and stay open would run into this limit of 60 seconds and
    // fail here.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("Velmora 1.01C\n"));
    // The same folder serves as VELMORA_ROOT and HOME, so one look covers both; hidden entries
    // count too.
    EXPECT_TRUE(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(QDir(QFileInfo(program).path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

TEST(FoldArguments, JoinsWithOneBlankAndNothingElse)
{
    EXPECT_EQ(foldArguments({"-PC:\\Fleet", "Data\\"}), QStringLiteral("-PC:\\Fleet Data\\"));
    EXPECT_EQ(foldArguments({" a", "b "}), QStringLiteral(" a b "));
    EXPECT_EQ(foldArguments({}), QString());
}

}  // namespace
}  // namespace velmora
