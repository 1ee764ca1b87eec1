/*
 * Runs the archive command with its arguments and judges it by exit code, printed text and the
 * files left on disk. Folders are packed with -a and unpacked with -e and -p, while the zip and
 * unzip programs act as independent witnesses for both directions. The refusal and damage tests
 * build their archives by hand and then compare whole trees, so a partly done extraction shows up
 * as well. The tests share the fixture's archive and source paths, and source has to be filled
 * before adding, because an empty folder is an error of its own.
 */
#include "dezar_fixture.h"

namespace velmora {
namespace {

TEST_F(DezarTest, AddingStoresEveryFileAndFolderWithRelativePaths)
{
    fillSource();
    const Outcome added = runDezar({QStringLiteral("-a"), archive, source});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.contains(QStringLiteral("Adding VELASSET.DBF")));

    const Outcome tested = run(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    EXPECT_EQ(tested.exitCode, 0) << tested.out.toStdString();
    EXPECT_TRUE(tested.out.contains(QStringLiteral("No errors detected")));
    // The comparison is exact in names, count and order, so a leading "./" or an entry for the
    // source folder itself would fail it. Folder entries end with a slash, which is how "Empty
    // Folder/" can be stored although it holds no file.
    EXPECT_EQ(listing(archive), (QStringList{
                                    QStringLiteral("A long file name with blanks.txt"),
                                    QStringLiteral("Brackets (1) [copy] {x}.txt"),
                                    QStringLiteral("Empty Folder/"),
                                    QStringLiteral("Fahrzeugübersicht – Café.txt"),
                                    QStringLiteral("Sub Folder/"),
                                    QStringLiteral("Sub Folder/Deeper/"),
                                    QStringLiteral("Sub Folder/Deeper/photo.jpg"),
                                    QStringLiteral("Sub Folder/notes.txt"),
                                    QStringLiteral("VELASSET.DBF"),
                                    QStringLiteral("Velmora.DBC"),
                                }));
}

TEST_F(DezarTest, AnArchiveInsideTheFolderIsNeverStoredInItself)
{
    fillSource();
    const QString inside = source + QStringLiteral("AB12(Velmora).ZIP");
    // The second round is the harder one: by then the archive from the first round lies in the
    // folder being packed, so the walk over the folder meets it as an ordinary file.
    for (int time = 0; time < 2; ++time) {
        const Outcome added = runDezar({QStringLiteral("-a"), inside, source});
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    }
    const QStringList names = listing(inside);
    EXPECT_FALSE(names.contains(QStringLiteral("AB12(Velmora).ZIP")));
    EXPECT_TRUE(names.contains(QStringLiteral("VELASSET.DBF")));
    EXPECT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-t"), inside}).exitCode, 0);
}

TEST_F(DezarTest, AddingAgainReplacesTheStoredFiles)
{
    fillSource();
    ASSERT_EQ(runDezar({QStringLiteral("-a"), archive, source}).exitCode, 0);
    // Same name, new content: the second add has to overwrite the stored entry. The content is
    // read back through an extraction because a listing of names would look the same either way.
    writeFile(source + QStringLiteral("Velmora.DBC"), "changed container");
    ASSERT_EQ(runDezar({QStringLiteral("-a"), archive, source}).exitCode, 0);
    const QString target = folder(QStringLiteral("target"));
    ASSERT_EQ(runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, target}).exitCode, 0);
    EXPECT_EQ(contentOf(target + QStringLiteral("Velmora.DBC")), QByteArray("changed container"));
}

TEST_F(DezarTest, ExtractingRecreatesTheStoredTreeInsideTheTargetFolder)
{
    fillSource();
    ASSERT_EQ(runDezar({QStringLiteral("-a"), archive, source}).exitCode, 0);
    const QString target = root() + QStringLiteral("/new target/");  // made by the extraction
    const Outcome extracted = runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, target});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err.toStdString();
    EXPECT_TRUE(extracted.out.contains(QStringLiteral("Extracting VELASSET.DBF")));
    // Compares paths together with contents, so a file put in the wrong subfolder fails as surely
    // as one with wrong bytes.
    EXPECT_EQ(treeOf(target), treeOf(source));
}

TEST_F(DezarTest, ArchivesMadeByInfoZipExtractIdentically)
{
    fillSource();
    // zip is told to pack "." and gets source as the folder to work in, so the stored names come
    // out relative to source and both extractions can be compared with it directly.
    const Outcome zipped =
        run(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), archive, QStringLiteral(".")}, source);
    ASSERT_EQ(zipped.exitCode, 0) << zipped.err.toStdString();
    const QString byDezar = folder(QStringLiteral("by dezar"));
    const QString byUnzip = folder(QStringLiteral("by unzip"));
    ASSERT_EQ(runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, byDezar}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), byUnzip}).exitCode, 0);
    EXPECT_EQ(treeOf(byDezar), treeOf(source));
    EXPECT_EQ(treeOf(byDezar), treeOf(byUnzip));
}

TEST_F(DezarTest, EntriesThatWouldLeaveTheFolderAreRefusedAndNothingIsWritten)
{
    // The names cover parent steps, an absolute path and drive letters, with both kinds of slash.
    // "sub/../../escaped.txt" goes one folder down and two up, so it ends one level above the
    // target although it starts harmlessly; "C:escaped.txt" has a drive but no slash at all.
    const QByteArray cases[] = {
        "../escaped.txt", "/tmp/velmora-absolute.txt", "sub/../../escaped.txt", "..\\escaped.txt", "C:\\escaped.txt",
        "C:escaped.txt",  "sub\\..\\..\\escaped.txt",
    };
    for (const QByteArray& hostile : cases) {
        SCOPED_TRACE(hostile.constData());
        const QString target = folder(QStringLiteral("target"));
        writeFile(target + QStringLiteral("kept.txt"), "kept");
        // The refused entry stands between two good ones. A tool that checked each name just
        // before writing it would already have left good.txt behind, so the names must be checked
        // before the first write.
        craftArchive(archive, {{"good.txt", "good"}, {hostile, "hostile"}, {"zlast.txt", "last"}});
        // Taken once the archive and kept.txt exist, so a later difference can come only from the
        // extraction. It covers root() and not just the target, because "../escaped.txt" would
        // land beside the target.
        const QMap<QString, QByteArray> before = treeOf(root());

        const Outcome extracted = runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, target});
        EXPECT_NE(extracted.exitCode, 0);
        // The message has to repeat the name as it is stored, backslashes included; a name tidied
        // up before printing would not match.
        EXPECT_TRUE(extracted.err.contains(QStringLiteral("refused entry ") + QString::fromUtf8(hostile)))
            << extracted.err.toStdString();
        EXPECT_EQ(treeOf(root()), before);
        // This fixed path is not part of the tree compared above, so it needs a check of its own.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/velmora-absolute.txt")));
        // The next round makes the folder again and must start with nothing but kept.txt in it.
        QDir(target).removeRecursively();
    }
}

TEST_F(DezarTest, ALinkInTheTargetFolderIsNeverFollowed)
{
    const QString outside = folder(QStringLiteral("outside"));
    const QString target = folder(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("sub")));
    // aim.txt is not created, so this link points at nothing. QFile::exists() follows links and
    // returns false here, so it cannot serve to detect the link, and writing through it would
    // create outside/aim.txt.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("aim.txt"), target + QStringLiteral("file.txt")));
    // The first name passes through a linked folder, the second is a link itself; both the folders
    // on the way and the last part of the path have to be tested.
    for (const QByteArray& name : {QByteArray("sub/planted.txt"), QByteArray("file.txt")}) {
        SCOPED_TRACE(name.constData());
        craftArchive(archive, {{name, "planted"}});
        const Outcome extracted = runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, target});
        EXPECT_NE(extracted.exitCode, 0);
        EXPECT_TRUE(extracted.err.contains(QStringLiteral("it is a link"))) << extracted.err.toStdString();
        EXPECT_TRUE(treeOf(outside).isEmpty());
    }
}

TEST_F(DezarTest, ADamagedEntryFailsAndLeavesTheExistingFileAlone)
{
    // Stored without compression, so one changed byte in the middle fails
    // the entry's check sum.
    const QByteArray content(5000, 'x');
    {
        int error = 0;
        zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        // The last argument 0 leaves the memory with the caller: libzip does not free it and reads
        // it only in zip_close(), so content has to live until then.
        zip_source_t* buffer = zip_source_buffer(zip, content.constData(), content.size(), 0);
        const zip_int64_t index = zip_file_add(zip, "VELASSET.DBF", buffer, 0);
        ASSERT_GE(index, 0);
        zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(zip), 0);
    }
    QByteArray bytes = contentOf(archive);
    // Without a match indexOf() gives -1 and middle becomes 2499, which the assertion rejects. A
    // match lies behind the entry's header, so its offset is above 0 and middle above 2500. One
    // byte is exchanged and the length stays, so the archive still opens and the damage is found
    // only on reading the entry.
    const qsizetype middle = bytes.indexOf(content) + 2500;
    ASSERT_GT(middle, 2500);
    bytes[middle] = 'y';
    writeFile(archive, bytes);

    const QString target = folder(QStringLiteral("target"));
    writeFile(target + QStringLiteral("VELASSET.DBF"), "the register's own table");
    const Outcome extracted = runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, target});
    EXPECT_NE(extracted.exitCode, 0);
    EXPECT_FALSE(extracted.err.isEmpty());
    // An exact match of the tree also rules out a half written or temporary file left beside the
    // old one.
    EXPECT_EQ(treeOf(target),
              (QMap<QString, QByteArray>{{QStringLiteral("VELASSET.DBF"), "the register's own table"}}));
}

TEST_F(DezarTest, WrongCommandsAndMissingFilesFailWithAMessage)
{
    writeFile(root() + QStringLiteral("/not a zip.ZIP"), "plain text");
    // Exit code 2 stands for arguments that do not form a command, 1 for a proper command that
    // could not be carried out. The usage rows name an archive that does not exist and still
    // expect 2, so the arguments are judged before the files are looked at. "nothing to add"
    // depends on this test not filling source.
    const struct {
        QStringList arguments;
        int exitCode;
        QString said;
    } cases[] = {
        {{}, 2, QStringLiteral("usage")},
        {{QStringLiteral("-x"), archive, source}, 2, QStringLiteral("usage")},
        {{QStringLiteral("-a"), archive}, 2, QStringLiteral("usage")},
        {{QStringLiteral("-e"), archive, source}, 2, QStringLiteral("usage")},
        {{QStringLiteral("-a"), archive, root() + QStringLiteral("/no such folder")},
         1,
         QStringLiteral("does not exist")},
        {{QStringLiteral("-a"), archive, source}, 1, QStringLiteral("nothing to add")},
        {{QStringLiteral("-e"), QStringLiteral("-p"), root() + QStringLiteral("/missing.ZIP"), source},
         1,
         QStringLiteral("cannot open the archive")},
        {{QStringLiteral("-e"), QStringLiteral("-p"), root() + QStringLiteral("/not a zip.ZIP"), source},
         1,
         QStringLiteral("cannot open the archive")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome result = runDezar(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(c.said)) << result.err.toStdString();
    }
    // A failed add must not leave an empty archive behind; the rows with -a would show it here.
    EXPECT_FALSE(QFile::exists(archive));
}

}  // namespace
}  // namespace velmora
