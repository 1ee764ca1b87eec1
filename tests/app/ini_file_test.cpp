/*
 * Checks the settings file, whose eleven lines have no names and are known only by their position.
 * READ_INIFILE fills the program variables from it, UPDATE_INIFILE writes them back in the same
 * order, and moveOldIniFile fetches a file left in the Windows folder. The file's place and its
 * values are both held in pv(), which the tests set before a call and read afterwards. The stored
 * printer is checked against a list that the fixture provides, and ScriptedUi records the messages
 * shown for a file that cannot be read or written.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "ini_file.h"
#include "printers.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "temp_root.h"

namespace velmora {
namespace {

class IniFileTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        // The function reads the member each time it is called, so a test can change the list
        // between two reads.
        setPrinterSource([this] { return printers; });
    }
    void TearDown() override
    {
        // The source refers to this fixture and must be taken away before the fixture is
        // destroyed, or a later call would read a dead object.
        setPrinterSource({});
        TempRootTest::TearDown();
    }

    // The bytes are written as given, without text translation, so a test controls each line end
    // and each encoded character.
    void writeIni(const QByteArray& bytes, const QString& name = QStringLiteral("Velmora.INI"))
    {
        QFile f(pv().whereami + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file gives empty bytes, the same as an empty one.
    QByteArray iniBytes() const
    {
        QFile f(pv().inifile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    test::ScriptedUi ui;
    // Name first, then port. The stored printer may match either of them.
    QVector<InstalledPrinter> printers{{QStringLiteral("HP LaserJet 4"), QStringLiteral("USB001")},
                                       {QStringLiteral("PDF"), QStringLiteral("cups-pdf:/")}};
};

// One sample serves both reading and writing. The tenth line is padded with 49 blanks to 60
// characters, and no line end follows the eleventh.
const QByteArray elevenLines = "C:\\FLEET\\\r\n"
                               "E:\\BACKUP\\\r\n"
                               "F:\\IMPORT\\\r\n"
                               "HP LaserJet 4\r\n"
                               "G:\\GRAPHS\\\r\n"
                               "/srv/VELDATA/FLEET1/\r\n"
                               "/srv/VELDATA/\r\n"
                               "/opt/zip/\r\n"
                               "DEZAR.EXE\r\n"
                               "North fleet                                                 \r\n"
                               "/srv/updates/";

TEST_F(IniFileTest, ReadsTheElevenLinesIntoTheirVariables)
{
    writeIni(elevenLines);
    EXPECT_TRUE(READ_INIFILE());
    const ProgramVariables& v = pv();
    // The first line of the sample names a folder, yet the variable becomes "MULTIPLE": what that
    // line holds is not used.
    EXPECT_EQ(v.datalocation, QStringLiteral("MULTIPLE"));
    EXPECT_EQ(v.export_path, QStringLiteral("E:\\BACKUP\\"));
    EXPECT_EQ(v.import_path, QStringLiteral("F:\\IMPORT\\"));
    EXPECT_EQ(v.printername, QStringLiteral("HP LaserJet 4"));
    EXPECT_EQ(v.graph_path, QStringLiteral("G:\\GRAPHS\\"));
    EXPECT_EQ(v.lastlocation, QStringLiteral("/srv/VELDATA/FLEET1/"));
    EXPECT_EQ(v.base_path, QStringLiteral("/srv/VELDATA/"));
    EXPECT_EQ(v.zippath, QStringLiteral("/opt/zip/"));
    EXPECT_EQ(v.zipexe, QStringLiteral("DEZAR.EXE"));
    EXPECT_EQ(v.lastproject, QStringLiteral("North fleet") + QString(49, u' '));
    EXPECT_EQ(v.updatelocation, QStringLiteral("/srv/updates/"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(IniFileTest, WritesElevenLinesWithCrLfBetweenAndNoneAfter)
{
    ProgramVariables& v = pv();
    // This value is written as the sixth line, while the first line always receives "MULTIPLE" in
    // this format.
    v.datalocation = QStringLiteral("/srv/VELDATA/FLEET1/");
    v.export_path = QStringLiteral("E:\\BACKUP\\");
    v.import_path = QStringLiteral("F:\\IMPORT\\");
    v.printername = QStringLiteral("HP LaserJet 4");
    v.graph_path = QStringLiteral("G:\\GRAPHS\\");
    // This text must not appear in the file, since the sixth line is filled from datalocation
    // instead.
    v.lastlocation = QStringLiteral("ignored");
    v.base_path = QStringLiteral("/srv/VELDATA/");
    v.zippath = QStringLiteral("/opt/zip/");
    v.zipexe = QStringLiteral("DEZAR.EXE");
    v.lastproject = QStringLiteral("North fleet") + QString(49, u' ');
    v.updatelocation = QStringLiteral("/srv/updates/");
    EXPECT_TRUE(UPDATE_INIFILE());
    QByteArray expected = elevenLines;
    // The sample differs from the written file in its first line alone, so replacing that makes it
    // the expected result.
    expected.replace("C:\\FLEET\\", "MULTIPLE");
    EXPECT_EQ(iniBytes(), expected);
}

TEST_F(IniFileTest, RoundTripKeepsTrailingBlanksAndEmptyValues)
{
    pv().lastproject = QStringLiteral("Vans   ");
    pv().zippath.clear();
    pv().updatelocation = QStringLiteral("TEMPDIR");
    ASSERT_TRUE(UPDATE_INIFILE());
    // Clearing the variables makes sure that the values checked below come from the file. The
    // program folder is passed on so that the same file is found again.
    resetProgramVariables(pv().whereami);
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().lastproject, QStringLiteral("Vans   "));
    EXPECT_EQ(pv().zippath, QString());
    EXPECT_EQ(pv().updatelocation, QStringLiteral("TEMPDIR"));
    // The test did not set this value, so the default went into the file and came back.
    EXPECT_EQ(pv().export_path, QStringLiteral("A:\\"));
}

TEST_F(IniFileTest, AbsentFileLeavesTheDefaultsSilently)
{
    pv().datalocation = QStringLiteral("/srv/x/");
    EXPECT_FALSE(READ_INIFILE());
    // The value set above is dropped even though there is no file, so a failed read still puts the
    // defaults in place.
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
    EXPECT_EQ(pv().export_path, QStringLiteral("A:\\"));
    EXPECT_EQ(pv().printername, QStringLiteral("DEFAULT"));
    EXPECT_EQ(pv().base_path, pv().whereami + QStringLiteral("VELDATA/"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(IniFileTest, UnreadableFileIsReportedAndTheDefaultsStay)
{
    ui.answers.push_back(Answer::Ok);
    // A folder in the file's place cannot be read, whoever runs the test.
    QDir().mkpath(pv().inifile);
    EXPECT_FALSE(READ_INIFILE());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to create or read CONFIG file"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    // This message has no icon, unlike the error reports that show an exclamation mark.
    EXPECT_EQ(ui.lastMessage().icon, Icon::None);
    EXPECT_EQ(pv().export_path, QStringLiteral("A:\\"));
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
}

TEST_F(IniFileTest, FileThatCannotBeWrittenIsReported)
{
    ui.answers.push_back(Answer::Ok);
    // The folder in this path does not exist, and writing the settings is expected to fail rather
    // than create it.
    pv().inifile = root() + QStringLiteral("no such folder/Velmora.INI");
    EXPECT_FALSE(UPDATE_INIFILE());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Unable to create or read CONFIG file"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Error"));
    EXPECT_EQ(ui.lastMessage().icon, Icon::None);
}

TEST_F(IniFileTest, ShortFilesGiveEmptyValuesForTheirMissingLines)
{
    // Ten lines, the last without a line end: that one is still read, and only the eleventh value
    // is empty.
    writeIni("MULTIPLE\r\nE:\\\r\nF:\\\r\nPDF\r\nG:\\\r\n/srv/old/\r\n/srv/base/\r\n/zip/\r\nDEZAR.EXE\r\nVans");
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().lastproject, QStringLiteral("Vans"));
    EXPECT_EQ(pv().updatelocation, QString());

    // The file stops after line six. The base folder is the exception among the missing values,
    // because it falls back to a folder below the program's own and is not left empty.
    writeIni("MULTIPLE\r\nE:\\\r\nF:\\\r\nPDF\r\nG:\\\r\n/srv/old/");
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().base_path, pv().whereami + QStringLiteral("VELDATA/"));
    EXPECT_EQ(pv().zippath, QString());
    EXPECT_EQ(pv().zipexe, QString());

    writeIni("MULTIPLE");
    ASSERT_TRUE(READ_INIFILE());
    // A file that exists but is too short gives an empty value here, where an absent file gives
    // "A:\".
    EXPECT_EQ(pv().export_path, QString());
    EXPECT_EQ(pv().graph_path, QString());
}

TEST_F(IniFileTest, ABaseFolderThatNamesNoFolderHereCountsAsAbsent)
{
    const QString fallback = pv().whereami + QStringLiteral("VELDATA/");
    // A path that starts with one slash is taken as it stands. A drive path, a relative path and a
    // server path name no folder on a system with such paths, so the fallback is used for them.
    const QVector<std::pair<QByteArray, QString>> cases{
        {"/srv/base/", QStringLiteral("/srv/base/")},
        {"C:\\PROG\\VELDATA\\", fallback},
        {"VELDATA/", fallback},
        {"\\\\server\\fleet\\", fallback},
    };
    for (const auto& [base, expected] : cases) {
        // Two filled and four empty lines come first, which puts the base folder on line seven.
        writeIni("MULTIPLE\r\nE:\\\r\n\r\n\r\n\r\n\r\n" + base + "\r\n");
        ASSERT_TRUE(READ_INIFILE());
        EXPECT_EQ(pv().base_path, expected) << base.toStdString();
    }
}

TEST_F(IniFileTest, LineOneNeverOpensARegister)
{
    writeIni("/srv/VELDATA/FLEET1/\r\nE:\\");
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().datalocation, QStringLiteral("MULTIPLE"));
}

TEST_F(IniFileTest, StoredPrinterIsCheckedAgainstTheInstalledPrinters)
{
    struct Case {
        QString stored;
        bool installed;
        QString expected;
    };
    // The beginning of a name or port is enough: "USB" fits "USB001" and "cups-pdf" fits
    // "cups-pdf:/". Letter case matters, so "hp laserjet 4" gives "DEFAULT". With no printer
    // installed the result is empty, even for a stored "DEFAULT".
    const Case cases[] = {
        {QStringLiteral("HP LaserJet 4"), true, QStringLiteral("HP LaserJet 4")},
        {QStringLiteral("HP Laser"), true, QStringLiteral("HP Laser")},
        {QStringLiteral("USB"), true, QStringLiteral("USB")},
        {QStringLiteral("cups-pdf"), true, QStringLiteral("cups-pdf")},
        {QStringLiteral("hp laserjet 4"), true, QStringLiteral("DEFAULT")},
        {QStringLiteral("Canon"), true, QStringLiteral("DEFAULT")},
        {QStringLiteral("DEFAULT"), true, QStringLiteral("DEFAULT")},
        {QStringLiteral("HP LaserJet 4"), false, QString()},
        {QStringLiteral("DEFAULT"), false, QString()},
    };
    // The copy keeps the full list, because the loop empties the member for some cases and has to
    // restore it for others.
    const auto installed = printers;
    for (const Case& c : cases) {
        printers = c.installed ? installed : QVector<InstalledPrinter>{};
        // The printer is the fourth line.
        writeIni("MULTIPLE\r\nA:\\\r\nA:\\\r\n" + c.stored.toUtf8() + "\r\nC:\\");
        ASSERT_TRUE(READ_INIFILE());
        EXPECT_EQ(pv().printername, c.expected) << c.stored.toStdString();
    }
}

TEST_F(IniFileTest, FormerZipProgramIsReadAndWrittenBackAsDezar)
{
    struct Case {
        QByteArray stored;
        QString expected;
    };
    // A value that starts with the former name in capitals is replaced as a whole, so " -ext"
    // disappears with it. The lower-case spelling and other programs are kept.
    const Case cases[] = {
        {"PKZIP25.EXE", QStringLiteral("DEZAR.EXE")},
        {"PKZIP25.EXE -ext", QStringLiteral("DEZAR.EXE")},
        {"pkzip25.exe", QStringLiteral("pkzip25.exe")},
        {"7Z.EXE", QStringLiteral("7Z.EXE")},
    };
    for (const Case& c : cases) {
        // Six empty lines follow the first, so "/zip/" is line eight and the program line nine.
        writeIni("MULTIPLE\r\n\r\n\r\n\r\n\r\n\r\n\r\n/zip/\r\n" + c.stored + "\r\n");
        ASSERT_TRUE(READ_INIFILE());
        EXPECT_EQ(pv().zipexe, c.expected) << c.stored.toStdString();
    }
    writeIni("MULTIPLE\r\n\r\n\r\n\r\n\r\n\r\n\r\n/zip/\r\nPKZIP25.EXE");
    ASSERT_TRUE(READ_INIFILE());
    ASSERT_TRUE(UPDATE_INIFILE());
    // Splitting at the line feed leaves the carriage return at the end of the piece. Index 8 is
    // the ninth line.
    EXPECT_EQ(iniBytes().split('\n').at(8), QByteArray("DEZAR.EXE\r"));
}

TEST_F(IniFileTest, ReaderTakesAtMost255CharactersOfALine)
{
    const QByteArray longLine(300, 'x');
    writeIni("MULTIPLE\r\n" + longLine + "\r\nF:\\");
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().export_path, QString(255, u'x'));
    // The 45 characters beyond the limit are dropped. Were they taken as a further line, they
    // would push "F:\" out of its place.
    EXPECT_EQ(pv().import_path, QStringLiteral("F:\\"));
}

TEST_F(IniFileTest, ReaderAcceptsOtherLineEndsAndOlderEncodings)
{
    // The lines end in a line feed, a carriage return or both, and each of these counts as one
    // end. The byte e9 in line ten is not valid UTF-8 and is read in an older encoding, while line
    // eleven is proper UTF-8, so the choice cannot be made once for the whole file.
    writeIni("MULTIPLE\nE:\\\rF:\\\r\nPDF\n\n\n\n\n\nCaf\xe9 fleet\n\xc3\xa9t\xc3\xa9");
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().export_path, QStringLiteral("E:\\"));
    EXPECT_EQ(pv().import_path, QStringLiteral("F:\\"));
    EXPECT_EQ(pv().printername, QStringLiteral("PDF"));
    EXPECT_EQ(pv().lastproject, QString::fromUtf8("Caf\u00e9 fleet"));
    EXPECT_EQ(pv().updatelocation, QString::fromUtf8("\u00e9t\u00e9"));
}

TEST_F(IniFileTest, FileSpelledInAnotherCaseIsReadAndRewrittenInPlace)
{
    writeIni("MULTIPLE\r\nE:\\", QStringLiteral("velmora.ini"));
    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(pv().export_path, QStringLiteral("E:\\"));
    ASSERT_TRUE(UPDATE_INIFILE());
    // The update has to write to the file that was found. A second one in the standard spelling
    // would leave two settings files side by side. The check needs a file system that
    // distinguishes letter case.
    EXPECT_FALSE(QFile::exists(pv().inifile));
    EXPECT_TRUE(QFile::exists(pv().whereami + QStringLiteral("velmora.ini")));
}

TEST_F(IniFileTest, ValueWithALineBreakKeepsTheLineLayout)
{
    pv().lastproject = QStringLiteral("two\r\nlines");
    ASSERT_TRUE(UPDATE_INIFILE());
    // Eleven lines have ten breaks between them. A break kept inside the value would make eleven
    // and shift the value after it by one line.
    EXPECT_EQ(iniBytes().count("\r\n"), 10);
    ASSERT_TRUE(READ_INIFILE());
    // Carriage return and line feed each become a blank, hence two blanks.
    EXPECT_EQ(pv().lastproject, QStringLiteral("two  lines"));
}

class OldIniFileTest : public IniFileTest {
protected:
    void SetUp() override
    {
        IniFileTest::SetUp();
        // The variable belongs to the whole process, so its value is kept here and put back in
        // TearDown.
        savedWindir = qgetenv("WINDIR");
        windows = folder(QStringLiteral("WINDOWS"));
    }
    void TearDown() override
    {
        // A null value means that the variable was not set at all. Putting it back as an empty
        // text would not be the same, so it is removed instead.
        if (savedWindir.isNull())
            qunsetenv("WINDIR");
        else
            qputenv("WINDIR", savedWindir);
        IniFileTest::TearDown();
    }
    QByteArray savedWindir;
    QString windows;
};

TEST_F(OldIniFileTest, FileInTheWindowsFolderReplacesTheProgramFoldersFile)
{
    writeIni("MULTIPLE\r\nNEWER?");
    QFile old(windows + QStringLiteral("Velmora.INI"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("MULTIPLE\r\nE:\\OLD\\");
    // The content must be on disk before the file is moved.
    old.close();
    // Without a trailing separator: one is added.
    qputenv("WINDIR", windows.chopped(1).toUtf8());
    moveOldIniFile();
    EXPECT_FALSE(QFile::exists(windows + QStringLiteral("Velmora.INI")));
    // The old file wins even though the program folder already had one, and its bytes arrive
    // unchanged.
    EXPECT_EQ(iniBytes(), QByteArray("MULTIPLE\r\nE:\\OLD\\"));
}

TEST_F(OldIniFileTest, NothingMovesWithoutTheWindowsFolderOrItsFile)
{
    writeIni("MULTIPLE\r\nKEPT");
    // Two conditions are tried in turn: first no Windows folder is known, then the folder is known
    // but holds no settings file. The existing file has to survive both.
    qunsetenv("WINDIR");
    moveOldIniFile();
    qputenv("WINDIR", windows.toUtf8());
    moveOldIniFile();
    EXPECT_EQ(iniBytes(), QByteArray("MULTIPLE\r\nKEPT"));
}

}  // namespace
}  // namespace velmora
