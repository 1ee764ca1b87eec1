/*
 * Checks where the program finds its settings, defaults and data, first when it runs from a folder
 * of its own and then when a marker file beside it makes it an installed program. The fixture
 * points pv().whereami at a folder and writes the marker, while EnvironmentValue objects hold the
 * environment steady until their scope ends. placesBeneath builds the expected paths from a
 * configuration folder and a data folder, and expectPlaces compares them with what the program
 * answers. The closing tests call prepareProgramFolders and then look at the disk.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

#include "file_tree.h"
#include "paths.h"
#include "program_places.h"
#include "program_variables.h"
#include "temp_root.h"

namespace velmora {
namespace {

// One environment variable set or cleared for a test, put back afterwards.
class EnvironmentValue {
public:
    // The old value is read in the initialiser list, before the body changes the variable. The two
    // differ for an unset variable, where qgetenv gives a null array.
    EnvironmentValue(const char* name, std::optional<QString> value) : name_(name), saved_(qgetenv(name))
    {
        // A null QString inside the optional still counts as a value and sets the variable to an
        // empty text; only std::nullopt removes it.
        if (value)
            qputenv(name_, value->toUtf8());
        else
            qunsetenv(name_);
    }
    ~EnvironmentValue()
    {
        // Null means the variable did not exist before. Writing it back as empty would leave it
        // set, which is a different state.
        if (saved_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, saved_);
    }
    // A copy would put the old value back a second time, perhaps after another object had changed
    // the variable.
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    QByteArray saved_;
};

using test::contentOf;
using test::writeFile;

class ProgramPlacesTest : public test::TempRootTest {
protected:
    // The program folder as an install leaves it: the marker beside the
    // program, the shipped content two folders up.
    void install(const QByteArray& marker = "[General]\ncontent=../../share/velmora\n")
    {
        // whereami is set first because the marker's path is built from it. From
        // prefix/libexec/velmora/ the default marker's two steps up reach prefix/, which gives
        // prefix/share/velmora/, the folder shipped() returns.
        pv().whereami = folder(QStringLiteral("prefix/libexec/velmora"));
        writeFile(pv().whereami + installMarkerName(), marker);
    }
    QString shipped() const { return root() + QStringLiteral("prefix/share/velmora/"); }
};

struct Places {
    QString ini, handOff, updateSettings, defaults, base;
};

// Both arguments must end in a slash, since names are appended directly. The values follow the
// member order of Places; all are strings, so a swapped pair would still compile.
Places placesBeneath(const QString& configuration, const QString& data)
{
    return {configuration + QStringLiteral("Velmora.INI"), configuration + QStringLiteral("Velmora.PAR"),
            configuration + QStringLiteral("VelmoraUpdate.conf"), data + QStringLiteral("DEFAULTS/"),
            data + QStringLiteral("VELDATA/")};
}

// Must be called while the EnvironmentValue objects of the case are alive. EXPECT rather than
// ASSERT lets one wrong place be reported together with the others.
void expectPlaces(const Places& expected)
{
    EXPECT_EQ(iniFilePath(), expected.ini);
    EXPECT_EQ(handOffFilePath(), expected.handOff);
    EXPECT_EQ(updateSettingsFilePath(), expected.updateSettings);
    EXPECT_EQ(defaultsFolder(), expected.defaults);
    EXPECT_EQ(defaultBaseFolder(), expected.base);
}

TEST_F(ProgramPlacesTest, APortableProgramKeepsEverythingBesideItself)
{
    EXPECT_FALSE(isInstalledProgram());
    EXPECT_EQ(configurationFolder(), pv().whereami);
    EXPECT_EQ(programDataFolder(), pv().whereami);
    // Qt treats a null and an empty string as equal, so either one passes here.
    EXPECT_EQ(installedContentFolder(), QString());
    expectPlaces(placesBeneath(pv().whereami, pv().whereami));
}

// A portable copy on a share nobody may write to is still portable: only
// the install's marker makes an installed program.
TEST_F(ProgramPlacesTest, AReadOnlyProgramFolderWithoutTheMarkerIsPortable)
{
    writeFile(pv().whereami + QStringLiteral("Velmora.EXE"), "program");
    // The execute bit stays because a folder without it cannot be searched, and the lookup below
    // has to reach inside.
    ASSERT_TRUE(QFile::setPermissions(pv().whereami, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(isInstalledProgram());
    EXPECT_EQ(iniFilePath(), pv().whereami + QStringLiteral("Velmora.INI"));
    // Writing is allowed again before the next step, which has to create something in this folder.
    QFile::setPermissions(pv().whereami, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(pv().whereami + installMarkerName() + QStringLiteral("/inside"), "a folder is no marker");
    EXPECT_FALSE(isInstalledProgram());
}

TEST_F(ProgramPlacesTest, AnInstalledProgramKeepsItsFilesInTheUsersFolders)
{
    install();
    const QString home = root() + QStringLiteral("home");
    const QString config = root() + QStringLiteral("config");
    const QString data = root() + QStringLiteral("data");
    // For the two XDG columns std::nullopt leaves the variable unset and QString() sets it to
    // empty; both must fall back to the home folder. The last case keeps the XDG values set to
    // show that VELMORA_ROOT wins, and its folder is used as it is, without a Velmora folder
    // added.
    const struct {
        const char* name;
        std::optional<QString> velmoraRoot, configHome, dataHome;
        QString configuration, ownData;
    } cases[] = {
        {"the XDG folders", std::nullopt, config, data, config + QStringLiteral("/Velmora/"),
         data + QStringLiteral("/Velmora/")},
        {"their defaults in the home folder", std::nullopt, std::nullopt, std::nullopt,
         home + QStringLiteral("/.config/Velmora/"), home + QStringLiteral("/.local/share/Velmora/")},
        {"empty XDG values count as unset", std::nullopt, QString(), QString(),
         home + QStringLiteral("/.config/Velmora/"), home + QStringLiteral("/.local/share/Velmora/")},
        {"VELMORA_ROOT redirects every place", root() + QStringLiteral("elsewhere/"), config, data,
         root() + QStringLiteral("elsewhere/"), root() + QStringLiteral("elsewhere/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // HOME is replaced in each case, so the fallback paths lead into the test's own folder.
        // The objects end with the loop body, before the next case sets its values.
        const EnvironmentValue homeValue("HOME", home);
        const EnvironmentValue rootValue("VELMORA_ROOT", c.velmoraRoot);
        const EnvironmentValue configValue("XDG_CONFIG_HOME", c.configHome);
        const EnvironmentValue dataValue("XDG_DATA_HOME", c.dataHome);
        EXPECT_TRUE(isInstalledProgram());
        EXPECT_EQ(configurationFolder(), c.configuration);
        EXPECT_EQ(programDataFolder(), c.ownData);
        expectPlaces(placesBeneath(c.configuration, c.ownData));
    }
}

TEST_F(ProgramPlacesTest, TheMarkerNamesTheInstallsContentRelativeToTheProgram)
{
    // The path counts from the program's folder: ../data from prefix/libexec/velmora/ is
    // prefix/libexec/data/. A marker without a content entry still marks an install and gives the
    // same folder as ../../share/velmora.
    const struct {
        const char* name;
        QByteArray marker;
        QString content;
    } cases[] = {
        {"as installed", "[General]\ncontent=../../share/velmora\n", QStringLiteral("prefix/share/velmora/")},
        {"another layout", "[General]\ncontent=../data\n", QStringLiteral("prefix/libexec/data/")},
        {"no content named", "; installed\n", QStringLiteral("prefix/share/velmora/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker is rewritten in each round, so an answer remembered from the first one would
        // fail the second.
        install(c.marker);
        EXPECT_EQ(installedContentFolder(), root() + c.content);
    }
}

TEST_F(ProgramPlacesTest, TheFirstInstalledStartCopiesTheShippedDefaultsOnce)
{
    install();
    writeFile(shipped() + QStringLiteral("DEFAULTS/VELPJ.DBF"), "shipped header");
    writeFile(shipped() + QStringLiteral("DEFAULTS/VELPM.DBF"), "shipped codes");
    // QFile::copy carries permissions over, so a read-only source shows whether the copy is made
    // writable for the user.
    ASSERT_TRUE(QFile::setPermissions(shipped() + QStringLiteral("DEFAULTS/VELPJ.DBF"), QFileDevice::ReadOwner));
    const QString config = root() + QStringLiteral("user/config/");
    // Cleared because a VELMORA_ROOT from the surrounding environment would override both XDG
    // folders set below.
    const EnvironmentValue rootValue("VELMORA_ROOT", std::nullopt);
    const EnvironmentValue configValue("XDG_CONFIG_HOME", config);
    const EnvironmentValue dataValue("XDG_DATA_HOME", root() + QStringLiteral("user/data"));

    prepareProgramFolders();
    const QString defaults = root() + QStringLiteral("user/data/Velmora/DEFAULTS/");
    EXPECT_TRUE(QFileInfo(config + QStringLiteral("Velmora")).isDir());
    EXPECT_EQ(contentOf(defaults + QStringLiteral("VELPJ.DBF")), QByteArray("shipped header"));
    EXPECT_EQ(contentOf(defaults + QStringLiteral("VELPM.DBF")), QByteArray("shipped codes"));
    // The copies are the user's own: writable, and kept at the next start.
    EXPECT_TRUE(QFileInfo(defaults + QStringLiteral("VELPJ.DBF")).permission(QFileDevice::WriteOwner));
    // One copy is changed and the other removed. A second start that overwrote files would lose
    // the change, and one that filled in missing files would bring VELPM.DBF back.
    writeFile(defaults + QStringLiteral("VELPJ.DBF"), "saved by the user");
    QFile::remove(defaults + QStringLiteral("VELPM.DBF"));
    prepareProgramFolders();
    EXPECT_EQ(contentOf(defaults + QStringLiteral("VELPJ.DBF")), QByteArray("saved by the user"));
    EXPECT_FALSE(QFileInfo::exists(defaults + QStringLiteral("VELPM.DBF")));
}

TEST_F(ProgramPlacesTest, APortableProgramPreparesNothing)
{
    // No marker was written, so the program is portable. Comparing the whole tree catches a new
    // folder as well as a new file.
    const auto before = test::treeOf(root());
    prepareProgramFolders();
    EXPECT_EQ(test::treeOf(root()), before);
}

}  // namespace
}  // namespace velmora
