#include <gtest/gtest.h>

#include "program_variables.h"
#include "register_location.h"

namespace velmora {
namespace {

using Kind = RegisterLocation::Kind;

TEST(RegisterLocation, OnlyAFullLinuxPathNamesAFolder)
{
    struct Case {
        QString path;
        Kind kind;
        QString folder;  // Folder: as the register is opened
        QString reason;  // Invalid
    };
    const QString drive = QStringLiteral("It names a Windows drive (%1).");
    const QString backslash = QStringLiteral("It holds a backslash (\\), which is no folder separator here.");
    const QString relative = QStringLiteral("It is not a full path.");
    const Case cases[] = {
        {QString(), Kind::Empty, QString(), QString()},
        {QStringLiteral("   "), Kind::Empty, QString(), QString()},
        {QStringLiteral("/srv/fleet/AB12/"), Kind::Folder, QStringLiteral("/srv/fleet/AB12/"), QString()},
        {QStringLiteral("  /srv/fleet/AB12  "), Kind::Folder, QStringLiteral("/srv/fleet/AB12/"), QString()},
        {QStringLiteral("/srv/gone/../kept/./AB12"), Kind::Folder, QStringLiteral("/srv/kept/AB12/"), QString()},
        {QStringLiteral("/srv/Fleet North; $(x)/"), Kind::Folder, QStringLiteral("/srv/Fleet North; $(x)/"), QString()},
        {QStringLiteral("/"), Kind::Folder, QStringLiteral("/"), QString()},
        {QStringLiteral("S:\\FLEET\\"), Kind::Invalid, QString(), drive.arg(QStringLiteral("S:"))},
        {QStringLiteral("c:/fleet/"), Kind::Invalid, QString(), drive.arg(QStringLiteral("c:"))},
        {QStringLiteral("A:"), Kind::Invalid, QString(), drive.arg(QStringLiteral("A:"))},
        {QStringLiteral("\\\\server\\fleet\\"), Kind::Invalid, QString(), backslash},
        {QStringLiteral("/srv/fleet\\AB12"), Kind::Invalid, QString(), backslash},
        {QStringLiteral("FLEET\\AB12\\"), Kind::Invalid, QString(), backslash},
        {QStringLiteral("FLEET/AB12/"), Kind::Invalid, QString(), relative},
        {QStringLiteral("./AB12"), Kind::Invalid, QString(), relative},
        {QStringLiteral("../AB12/"), Kind::Invalid, QString(), relative},
        {QStringLiteral("~/AB12/"), Kind::Invalid, QString(), relative},
    };
    for (const Case& c : cases) {
        const RegisterLocation location = parseRegisterLocation(c.path);
        EXPECT_EQ(location.kind, c.kind) << c.path.toStdString();
        EXPECT_EQ(location.folder, c.folder) << c.path.toStdString();
        EXPECT_EQ(location.reason, c.reason) << c.path.toStdString();
        EXPECT_EQ(location.typed, c.path.trimmed()) << c.path.toStdString();
    }
}

TEST(RegisterLocation, TheRefusalNamesThePathItsReasonAndWhatIsNeeded)
{
    resetProgramVariables();
    EXPECT_EQ(locationRefusal(parseRegisterLocation(QStringLiteral(" FLEET/AB12/"))),
              QStringLiteral("The Data Path FLEET/AB12/ names no folder on this system.\r\n"
                             "It is not a full path.\r\n\r\n"
                             "A full path starting with / is needed, for example /home/fleet/VELDATA/AB12/"));
}

}  // namespace
}  // namespace velmora
