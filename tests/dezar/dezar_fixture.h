#pragma once

// Running the real DEZAR.EXE on crafted archives, and reading what it left.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QVector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include "file_tree.h"
#include "qt_print.h"
#include "temp_root.h"

namespace velmora {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

inline Outcome run(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    process.waitForFinished(120000);
    Outcome result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline Outcome runDezar(const QStringList& arguments) { return run(QStringLiteral(DEZAR_PROGRAM), arguments); }

inline Outcome extract(const QString& archive, const QString& target)
{
    return runDezar({QStringLiteral("-e"), QStringLiteral("-p"), archive, target});
}

using test::contentOf;
using test::treeOf;
using test::writeFile;

// One entry of a crafted archive: deflated unless stored, with Unix file
// type and permissions when unixMode is set (S_IFLNK | 0777 for a link).
struct Crafted {
    QByteArray name;
    QByteArray content;
    bool stored = false;
    quint32 unixMode = 0;
};

// An archive written with libzip holding the given entries, as a hostile
// or foreign zip program might write it.
inline void craftArchive(const QString& path, const QVector<Crafted>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const Crafted& entry : entries) {
        // libzip keeps the buffer until zip_close; the entries outlive it.
        zip_source_t* source =
            zip_source_buffer(zip, entry.content.constData(), static_cast<zip_uint64_t>(entry.content.size()), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << entry.name.constData();
        if (entry.stored)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (entry.unixMode != 0)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             entry.unixMode << 16);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Makes the archive's headers (the entry's local header and its central
// directory record, which must agree) declare size as the entry's
// uncompressed size: a lying archive.
inline void declareSize(const QString& archive, const QByteArray& name, quint32 size)
{
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const auto patch = [&](const QByteArray& signature, int nameAt, int sizeAt) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
            if (bytes.mid(at + nameAt, name.size()) != name)
                continue;
            for (int i = 0; i < 4; ++i)
                bytes[at + sizeAt + i] = static_cast<char>((size >> (8 * i)) & 0xff);
            return true;
        }
        return false;
    };
    ASSERT_TRUE(patch(QByteArray("PK\x03\x04", 4), 30, 22)) << "local header of " << name.constData();
    ASSERT_TRUE(patch(QByteArray("PK\x01\x02", 4), 46, 24)) << "central record of " << name.constData();
    file.seek(0);
    file.write(bytes);
}

class DezarTest : public test::TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        source = folder(QStringLiteral("source"));
        archive = root() + QStringLiteral("/out/AB12(Velmora).ZIP");
        QDir().mkpath(root() + QStringLiteral("/out"));
    }

    // A register-like folder: tables, long names with blanks and brackets,
    // non-ASCII names, sub-folders, an empty folder.
    void fillSource()
    {
        writeFile(source + QStringLiteral("VELASSET.DBF"), QByteArray(70000, 'v') + "end");
        writeFile(source + QStringLiteral("Velmora.DBC"), "container");
        writeFile(source + QStringLiteral("A long file name with blanks.txt"), "blanks");
        writeFile(source + QStringLiteral("Brackets (1) [copy] {x}.txt"), "brackets");
        writeFile(source + QStringLiteral("Fahrzeugübersicht – Café.txt"), "non-ascii");
        writeFile(source + QStringLiteral("Sub Folder/Deeper/photo.jpg"), QByteArray(3000, '\xff'));
        writeFile(source + QStringLiteral("Sub Folder/notes.txt"), "");
        QDir().mkpath(source + QStringLiteral("Empty Folder"));
    }

    QStringList listing(const QString& zipArchive) const
    {
        const Outcome listed = run(QStringLiteral("zipinfo"), {QStringLiteral("-1"), zipArchive});
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        QStringList names = listed.out.split(u'\n', Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    QString source;
    QString archive;
};

}  // namespace velmora
