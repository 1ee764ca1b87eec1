/*
 * Tests a back-up archive and later checks a folder against it. registerArchiveFiles reads each
 * file entry to its end and returns the names, sizes and check sums; holdsArchiveFiles takes that
 * list and compares it with the bytes on disk. The same list therefore serves as proof before a
 * restore and as its measure afterwards.
 */
#include "restore_archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>
#include <zlib.h>

#include <memory>

#include "schema.h"

namespace velmora {

namespace {

using ZipArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// libzip compares the CRC when an entry is read to its end and returns -1 on a mismatch or a read
// error, so a final 0 means the entry is whole.
bool readThrough(zip_t* zip, zip_uint64_t index)
{
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file)
        return false;
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {}
    zip_fclose(file);
    return got == 0;
}

// The names a register's back-up must hold at its top, in upper case.
QSet<QString> requiredNames()
{
    QSet<QString> names{schema::kDatabaseFile.toUpper()};
    for (const schema::RegisterTable& table : schema::registerTables())
        names.insert(table.name.toUpper() + QStringLiteral(".DBF"));
    return names;
}

}  // namespace

std::optional<QVector<ArchiveFile>> registerArchiveFiles(const QString& path)
{
    int error = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks on opening. zip_discard closes the
    // archive without writing to it.
    ZipArchive zip(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error), &zip_discard);
    if (!zip)
        return std::nullopt;
    QVector<ArchiveFile> files;
    QSet<QString> missing = requiredNames();
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t info;
        // libzip fills only the fields flagged in valid, so each must be checked before it is
        // used.
        if (zip_stat_index(zip.get(), index, 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME) ||
            !(info.valid & ZIP_STAT_CRC) || !(info.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        QString name = QString::fromUtf8(info.name);
        // Some zip programs store '\' as the separator: "PHOTOS\A.JPG" becomes "PHOTOS/A.JPG" and
        // can be found on disk.
        name.replace(u'\\', u'/');
        if (name.endsWith(u'/'))
            continue;
        if (!readThrough(zip.get(), index))
            return std::nullopt;
        // The whole path is compared, so a table stored as "OLD/X.DBF" does not count for "X.DBF",
        // which must be at the top.
        missing.remove(name.toUpper());
        files.append({name, static_cast<qint64>(info.size), static_cast<quint32>(info.crc)});
    }
    if (!missing.isEmpty())
        return std::nullopt;
    return files;
}

namespace {

std::optional<quint32> crcOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    char buffer[65536];
    qint64 got = 0;
    while ((got = file.read(buffer, sizeof buffer)) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(got));
    // read gives 0 at the end of the file and -1 on an error; a sum over part of a file must not
    // be returned.
    if (got < 0)
        return std::nullopt;
    return static_cast<quint32>(crc);
}

}  // namespace

// folder must end with '/'. Files in it that the archive lacks are not noticed, and an empty list
// gives true.
bool holdsArchiveFiles(const QString& folder, const QVector<ArchiveFile>& files)
{
    for (const ArchiveFile& file : files) {
        const QFileInfo there(folder + file.name);
        // The cheap size test comes before the reading. An unreadable file gives an empty
        // optional, which differs from every CRC and so counts as not restored.
        if (!there.isFile() || there.size() != file.size || crcOf(there.filePath()) != file.crc)
            return false;
    }
    return true;
}

}  // namespace velmora
