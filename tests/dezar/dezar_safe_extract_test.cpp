// What DEZAR refuses so that an archive cannot hurt the disc or the
// folder it is extracted into: links, more than the disc holds, entries
// larger than they declare, and any failure part way (all or nothing).

#include <QStorageInfo>

#include "dezar_fixture.h"
#include "dezar_space.h"

namespace velmora {
namespace {

// Just under the largest size the headers can declare without zip64.
constexpr quint32 kLargeDeclared = 0xFFFFFFF0u;

class DezarSafeExtractTest : public DezarTest {
protected:
    // An archive of count entries that are tiny but declare kLargeDeclared
    // bytes each, after an honest first entry.
    void craftLyingLargeArchive(qint64 count)
    {
        // The honest entry comes first, so its name in the output would show that extracting began
        // before the sizes were added up.
        QVector<Crafted> entries{{"VELPM.DBF", "honest"}};
        for (qint64 i = 0; i < count; ++i)
            entries.append({QByteArray("PHOTO") + QByteArray::number(i) + ".JPG", "x"});
        // The archive has to be written and closed before declareSize can patch its headers. The
        // ending .JPG is part of the name searched for, which keeps PHOTO1 from matching PHOTO10.
        craftArchive(archive, entries);
        for (qint64 i = 0; i < count; ++i)
            declareSize(archive, QByteArray("PHOTO") + QByteArray::number(i) + ".JPG", kLargeDeclared);
    }

    // A target folder holding a register's files; its tree before the run.
    QString targetWithFiles()
    {
        const QString target = folder(QStringLiteral("target"));
        // The name is also that of an entry in the archives, so a file replaced by mistake shows
        // up in the tree.
        writeFile(target + QStringLiteral("VELASSET.DBF"), "the register's own vehicles");
        writeFile(target + QStringLiteral("kept.txt"), "kept");
        return target;
    }
};

TEST_F(DezarSafeExtractTest, LinkEntriesAreRefusedByNameAndNothingIsWritten)
{
    const QString outside = folder(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("secret.txt"), "secret");
    // Made by Info-ZIP from a real link, and crafted with libzip.
    const QString linked = folder(QStringLiteral("linked"));
    writeFile(linked + QStringLiteral("VELPM.DBF"), "codes");
    // The link has the name of a table in the target and leads out of it, so following or placing
    // it would either expose the outside file or replace the register's own.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("secret.txt"), linked + QStringLiteral("VELASSET.DBF")));
    const QString byInfoZip = root() + QStringLiteral("/out/infozip.ZIP");
    // With -y zip stores the link itself instead of the file it leads to. Running in the linked
    // folder keeps the entry names free of a path.
    const Outcome zipped = run(QStringLiteral("zip"),
                               {QStringLiteral("-y"), QStringLiteral("-q"), byInfoZip, QStringLiteral("VELPM.DBF"),
                                QStringLiteral("VELASSET.DBF")},
                               linked);
    ASSERT_EQ(zipped.exitCode, 0) << zipped.err.toStdString();
    const QString crafted = root() + QStringLiteral("/out/crafted.ZIP");
    // A link entry holds the path it leads to as its content; the Unix mode is what marks it as a
    // link.
    craftArchive(crafted,
                 {{"VELPM.DBF", "codes"},
                  {"VELASSET.DBF", QFile::encodeName(outside + QStringLiteral("secret.txt")), false, S_IFLNK | 0777}});

    for (const QString& hostile : {byInfoZip, crafted}) {
        SCOPED_TRACE(hostile.toStdString());
        const QString target = targetWithFiles();
        // Taken over the whole root, so a write into the outside folder is noticed as well as one
        // into the target.
        const QMap<QString, QByteArray> before = treeOf(root());
        const Outcome extracted = extract(hostile, target);
        EXPECT_EQ(extracted.exitCode, 1);
        EXPECT_TRUE(extracted.err.contains(QStringLiteral("refused entry VELASSET.DBF: it is a link")))
            << extracted.err.toStdString();
        EXPECT_EQ(treeOf(root()), before);
        EXPECT_FALSE(QFileInfo(target + QStringLiteral("VELASSET.DBF")).isSymLink());
    }
}

TEST_F(DezarSafeExtractTest, AnArchiveDeclaringMoreThanTheFreeSpaceIsRefusedBeforeWriting)
{
    const QString target = targetWithFiles();
    const qint64 free = QStorageInfo(target).bytesAvailable();
    ASSERT_GT(free, 0);
    // The division rounds down, and one more entry takes the sum past the free space: with
    // 10,000,000,000 bytes free, 2 + 1 = 3 entries declare 12,884,901,840. On a disc with more
    // room than DEZAR's own limit the sum exceeds both, and the message about free space is still
    // the one expected.
    craftLyingLargeArchive(free / kLargeDeclared + 1);
    const QMap<QString, QByteArray> before = treeOf(root());

    const Outcome extracted = extract(archive, target);
    EXPECT_EQ(extracted.exitCode, 1);
    EXPECT_TRUE(extracted.err.contains(QStringLiteral("bytes free in"))) << extracted.err.toStdString();
    EXPECT_FALSE(extracted.out.contains(QStringLiteral("Extracting VELPM.DBF")));
    EXPECT_EQ(treeOf(root()), before);

    // The same for a folder still to be made: it is not made.
    const QString newTarget = root() + QStringLiteral("/new/target");
    // Two levels are missing here, so the check looks at the upper one.
    EXPECT_EQ(extract(archive, newTarget).exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/new")));
}

TEST_F(DezarSafeExtractTest, AnArchiveDeclaringMoreThanTheLimitIsRefusedWhateverTheFreeSpace)
{
    const QString target = targetWithFiles();
    const qint64 count = static_cast<qint64>(dezar::kLargestExtract / kLargeDeclared) + 1;
    // With less room the free space check would refuse the archive first, and the limit would not
    // be what is tested.
    if (QStorageInfo(target).bytesAvailable() < count * static_cast<qint64>(kLargeDeclared))
        GTEST_SKIP() << "the disc has less free space than the limit";
    craftLyingLargeArchive(count);
    const QMap<QString, QByteArray> before = treeOf(root());

    const Outcome extracted = extract(archive, target);
    EXPECT_EQ(extracted.exitCode, 1);
    EXPECT_TRUE(extracted.err.contains(QStringLiteral("bytes DEZAR extracts"))) << extracted.err.toStdString();
    EXPECT_EQ(treeOf(root()), before);
}

TEST_F(DezarSafeExtractTest, AnArchiveOfAnyCompressionRatioExtracts)
{
    // A fresh register compresses about 35 to 1; this compresses over 1000 to 1.
    const QByteArray blanks(8 << 20, ' ');
    craftArchive(archive, {{"VELASSET.DBF", blanks}, {"VELPM.DBF", "codes"}});
    // Guards the premise: 8 << 20 is 8,388,608 blanks, so the archive may take at most 8,388
    // bytes. Stored uncompressed, it would prove nothing about ratios.
    ASSERT_LT(QFileInfo(archive).size() * 1000, blanks.size());
    const QString target = targetWithFiles();

    const Outcome extracted = extract(archive, target);
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err.toStdString();
    // The whole tree is compared: one file replaced, one added, and the one the archive does not
    // name left alone.
    EXPECT_EQ(treeOf(target), (QMap<QString, QByteArray>{{QStringLiteral("VELASSET.DBF"), blanks},
                                                         {QStringLiteral("VELPM.DBF"), "codes"},
                                                         {QStringLiteral("kept.txt"), "kept"}}));
}

// Every way an entry can fail after earlier ones were written or placed:
// the target is left exactly as it was, the earlier entries included.
TEST_F(DezarSafeExtractTest, AFailurePartWayChangesNothingInTheTarget)
{
    // 304 bytes in one name, over the 255 that common Linux file systems allow.
    const QByteArray longName = QByteArray(300, 'L') + ".txt";
    const QByteArray damaged(5000, 'e');
    // Returns a step to run later, so size is captured by value; the archive's path is read from
    // the fixture when the step runs.
    const auto declaring = [this](quint32 size) {
        return [this, size](const QString&) { declareSize(archive, "VELEVENT.DBF", size); };
    };
    const struct {
        const char* what;
        Crafted failing;
        std::function<void(const QString& target)> spoil;  // the target or the archive
        QString said;
    } cases[] = {
        {"a name too long for the disc", {longName, "long"}, {}, QStringLiteral("File name too long")},
        {"a folder where the file goes",
         {"Busy", "file"},
         [](const QString& target) { writeFile(target + QStringLiteral("Busy/inner.txt"), "inner"); },
         QStringLiteral("a folder of that name exists")},
        {"a file where a folder goes",
         {"kept.txt/inner.txt", "inner"},
         {},
         QStringLiteral("a file of that name exists")},
        {"a link in the target",
         {"sub/planted.txt", "planted"},
         [this](const QString& target) {
             // Were the link followed, planted.txt would land in the outside folder, which the
             // tree of the root covers. A failed ASSERT leaves only this lambda, not the test.
             ASSERT_TRUE(QFile::link(folder(QStringLiteral("outside")), target + QStringLiteral("sub")));
         },
         QStringLiteral("it is a link")},
        {"more bytes than declared",
         {"VELEVENT.DBF", QByteArray(1 << 20, 'A')},
         declaring(1000),
         QStringLiteral("refused entry VELEVENT.DBF: it holds more than the 1000 bytes its header declares")},
        {"fewer bytes than declared", {"VELEVENT.DBF", "short", true}, declaring(6), QStringLiteral("VELEVENT.DBF")},
        {"a damaged entry",
         {"VELEVENT.DBF", damaged, true},
         [&](const QString&) {
             // The entry is stored, so its 5000 bytes stand unchanged in the archive and can be
             // searched for. Changing one in the middle keeps the size right but breaks the
             // checksum.
             QByteArray bytes = contentOf(archive);
             bytes[bytes.indexOf(damaged) + 2500] = 'x';
             writeFile(archive, bytes);
         },
         QStringLiteral("VELEVENT.DBF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases leave things behind, such as the folder Busy or the link sub, that would change
        // the outcome of the next one.
        QDir(root() + QStringLiteral("/target")).removeRecursively();
        QDir(root() + QStringLiteral("/outside")).removeRecursively();
        const QString target = targetWithFiles();
        // Before the failing entry come a file that replaces one, a file in new folders and an
        // empty folder, so there is something of each kind to undo.
        craftArchive(archive, {{"VELASSET.DBF", "the archive's vehicles"},
                               {"New Folder/Deeper/new.txt", "new"},
                               {"Empty Folder/", ""},
                               c.failing,
                               {"zlast.txt", "last"}});
        // Runs after the archive is written, since some steps patch it, and before the tree is
        // recorded, so that what it changes counts as the starting state.
        if (c.spoil)
            c.spoil(target);
        const QMap<QString, QByteArray> before = treeOf(root());

        const Outcome extracted = extract(archive, target);
        EXPECT_EQ(extracted.exitCode, 1);
        EXPECT_TRUE(extracted.err.contains(c.said)) << extracted.err.toStdString();
        EXPECT_TRUE(extracted.err.contains(QStringLiteral("nothing was extracted"))) << extracted.err.toStdString();
        // The root also holds the archive and the folders beside the target, so leftovers there
        // fail the case too.
        EXPECT_EQ(treeOf(root()), before);
    }
}

TEST_F(DezarSafeExtractTest, AFailedExtractIntoANewFolderLeavesNoFolder)
{
    // The first entry could be written; the 300 byte name then fails, when the new folders may
    // already have been made.
    craftArchive(archive, {{"VELASSET.DBF", "vehicles"}, {"Sub/" + QByteArray(300, 'L'), "long"}});
    const Outcome extracted = extract(archive, root() + QStringLiteral("/new/target/"));
    EXPECT_EQ(extracted.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/new")));
}

}  // namespace
}  // namespace velmora
