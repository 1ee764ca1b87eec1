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
    void SetUp() override { resetProgramVariables(); }
};

const QString ukStandard = QStringLiteral("SAT,SUN,") + QString(16, u' ');

TEST_P(CommandLineTest, FoldsTheArgumentsIntoOneOption)
{
    const CommandLineCase& c = GetParam();
    const QString defaultLocation = pv().doclocation;
    applyCommandLine(c.arguments);
    EXPECT_EQ(pv().doclocation, c.doclocation.isEmpty() ? defaultLocation : c.doclocation);
    EXPECT_EQ(pv().docdefault, c.doclocation.isEmpty());
    EXPECT_EQ(pv().fixdays, c.fixdays);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{"-PC:\\Fleet", "Data\\"}, "C:\\Fleet Data\\", ""},
        CommandLineCase{{"-P'C:\\Shared Registers'"}, "C:\\Shared Registers/", ""},
        CommandLineCase{{"-P'/srv/Shared", "Registers'"}, "/srv/Shared Registers/", ""},
        CommandLineCase{{"-p/srv/fleet"}, "/srv/fleet/", ""},
        CommandLineCase{{"-P/srv/fleet/"}, "/srv/fleet/", ""},
        CommandLineCase{{"-P/srv/a  b"}, "/srv/a  b/", ""},
        CommandLineCase{{"-P/x", "-IUKSTD"}, "/x -IUKSTD/", ""},
        CommandLineCase{{"-IUKSTD"}, "", ukStandard},
        CommandLineCase{{"-iUKSTD"}, "", ukStandard},
        CommandLineCase{{"-IUKSTDX"}, "", ukStandard},
        CommandLineCase{{"-Iukstd"}, "", "ukstd"},
        CommandLineCase{{"-ISAT,SUN"}, "", "SAT,SUN"},
        CommandLineCase{{"-IUKSTD", "-P/x"}, "", ukStandard},
        CommandLineCase{{"-X/srv"}, "", ""},
        CommandLineCase{{"/srv/fleet"}, "", ""},
        CommandLineCase{{}, "", ""}));

TEST(FoldArguments, JoinsWithOneBlankAndNothingElse)
{
    EXPECT_EQ(foldArguments({"-PC:\\Fleet", "Data\\"}), QStringLiteral("-PC:\\Fleet Data\\"));
    EXPECT_EQ(foldArguments({" a", "b "}), QStringLiteral(" a b "));
    EXPECT_EQ(foldArguments({}), QString());
}

}  // namespace
}  // namespace velmora
