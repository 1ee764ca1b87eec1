/*
 * Splits paths, finds files regardless of letter case, and copies or writes files so that a
 * failure leaves the old one whole. The path functions work on plain text and share upToFolderEnd;
 * matchingFile builds on them to look in the folder itself, and MYFILE and COPY_FILE rely on its
 * answer. Errors in creating folders and copying are swallowed by FILEERR, so those callers test
 * the outcome.
 */
#include "file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "error_report.h"
#include "program_variables.h"
#include "ui.h"

namespace velmora {

namespace {

bool endsFolderPart(QChar c) { return c == u'\\' || c == u'/' || c == u':'; }

// The text up to and including the last folder end at or before `from`.
QString upToFolderEnd(const QString& path, qsizetype from)
{
    // A negative start, as from an empty path, skips the loop and gives an empty result.
    // MYPATHABOVE starts one character before the last so that a closing separator is passed over:
    // "a/b/" gives "a/", while MYFULLPATH gives "a/b/".
    for (qsizetype i = from; i >= 0; --i) {
        if (endsFolderPart(path.at(i)))
            return path.left(i + 1);
    }
    return {};
}

// A wildcard name ('*', '?') as an anchored, case-insensitive expression.
QRegularExpression wildcardPattern(const QString& name)
{
    QString pattern;
    // Other characters are escaped, so the dot in a file name matches only a dot.
    for (QChar c : name) {
        if (c == u'*')
            pattern += QStringLiteral(".*");
        else if (c == u'?')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

QString MYPATHABOVE(const QString& path) { return upToFolderEnd(path, path.size() - 2); }

QString MYFULLPATH(const QString& path) { return upToFolderEnd(path, path.size() - 1); }

QString matchingFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString folderPart = MYFULLPATH(name);
    const QString filePart = name.mid(folderPart.size());
    if (filePart.isEmpty())
        return {};
    QString folder = folderPart;
    // Only the copy used for looking is changed; the returned path keeps the caller's own
    // separators.
    folder.replace(u'\\', u'/');
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QRegularExpression pattern = wildcardPattern(filePart);
    // An exact spelling is preferred over another one of the same name.
    const QFileInfo exact(dir.filePath(filePart));
    if (exact.isFile() && !exact.isHidden() && pattern.match(filePart).hasMatch())
        return folderPart + filePart;
    const QStringList entries = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        if (pattern.match(entry).hasMatch())
            return folderPart + entry;
    }
    return {};
}

bool MYFILE(const QString& name) { return !matchingFile(name).isEmpty(); }

QString MYVOLNAME(const QString& path)
{
    const qsizetype colon = path.indexOf(u':');
    if (colon >= 0)
        return path.left(colon + 1);
    return QStringLiteral("/");
}

QString DOS_FILE(const QString& text, QChar replacement)
{
    static const QString unusable = QStringLiteral(" .,\\/|><");
    QString result = text;
    bool onlyReplacements = true;
    for (QChar& c : result) {
        if (unusable.contains(c))
            c = replacement;
        // Tested after the replacement, so characters that were replacements from the start count
        // too: "A.B" gives "A_B", but both ".," and "__" give two blanks.
        if (c != replacement)
            onlyReplacements = false;
    }
    if (onlyReplacements)
        return QString(result.size(), u' ');
    return result;
}

bool BROWSER(const QString& fileName)
{
    if (QFileInfo(fileName).isFile()) {
        ui().openWithDesktop(fileName);
        return true;
    }
    ui().message(QStringLiteral("Unable to locate the web page:") + fileName, QStringLiteral("Problem"), Buttons::Ok,
                 Icon::Exclamation);
    return false;
}

void createFolderWhenMissing(const QString& folder)
{
    FILEERR([&] {
        if (!folder.isEmpty() && !QFileInfo::exists(folder))
            QDir().mkpath(folder);
    });
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The steps stop at the first failure. Without commit the temporary file is discarded and the
    // old file stays.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return file.errorString();
}

bool COPY_FILE(const QString& source, const QString& destination)
{
    createFolderWhenMissing(MYPATHABOVE(destination));
    // Through a temporary file, so a failed copy leaves the old destination whole.
    bool copied = false;
    FILEERR([&] {
        QFile in(source);
        QSaveFile out(destination);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return;
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                return;
            if (out.write(chunk) != chunk.size())
                return;
        }
        // Set before the commit, so the file appears under its final name with the source's
        // permissions already in place.
        out.setPermissions(in.permissions());
        copied = out.commit();
    });
    return copied && MYFILE(destination);
}

bool DBLCLICK()
{
    const qint64 now = ui().monotonicMsecs();
    const qint64 elapsed = now - pv().lastclickt;
    // Stored on each call, so a third quick click is timed from the second. Whole tenths are
    // compared: 499 ms gives 4 and counts as double, 500 ms gives 5 and does not.
    pv().lastclickt = now;
    return elapsed >= 0 && elapsed / 100 < 5;
}

}  // namespace velmora
