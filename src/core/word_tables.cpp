#include "word_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "file_helpers.h"
#include "sound_resources.h"
#include "table.h"
#include "table_files.h"

// The word lists are a resource of their own in the core library; naming it
// here links it into the programs that write word tables, and into no other.
static void loadWordLists() { Q_INIT_RESOURCE(velmora_words); }

namespace velmora {

namespace {

TableDef wordTableDef(const QString& name)
{
    return {name, {{QStringLiteral("word"), FieldType::Character, kWordWidth, 0}}, {}};
}

QStringList wordsFromResource(const QString& name)
{
    loadWordLists();
    const std::optional<QByteArray> row = soundRow(name);
    if (!row)
        throw TableError(name, {}, QStringLiteral("the resource row is missing"));
    QStringList words;
    for (const QString& line : QString::fromUtf8(*row).split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

}  // namespace

const QStringList& wordTableNames()
{
    static const QStringList names{QStringLiteral("WORDS1"), QStringLiteral("WORDS2"), QStringLiteral("WORDS3")};
    return names;
}

QString findWordTable(const QString& folder, const QString& name) { return matchingFile(tableFilePath(folder, name)); }

void writeWordTable(const QString& folder, const QString& name, const QStringList& words)
{
    // Built in a folder of its own beside the target and moved into place
    // when complete, so that an interrupted start never leaves a partial
    // table behind that later starts would keep.
    QTemporaryDir work(QDir(folder).filePath(QStringLiteral(".") + name + QStringLiteral("-XXXXXX")));
    if (!work.isValid())
        throw TableError(name, {}, QStringLiteral("cannot write in ") + folder);
    const QString building = tableFilePath(work.path(), name);
    {
        auto table = Table::create(TableLocation::folder(work.path()), name, wordTableDef(name));
        QVector<Record> rows;
        rows.reserve(words.size());
        for (const QString& word : words) {
            if (word.size() > kWordWidth)  // would be stored cut short
                continue;
            Record row = table->blankRecord();
            row.set(QStringLiteral("word"), word);
            rows.push_back(row);
        }
        table->appendMany(rows);
        table->removeAllTags();
        table->addTag({QStringLiteral("text"), QStringLiteral("word")});
        table->addTag({QStringLiteral("sound"), QStringLiteral("soundex(word)")});
    }
    if (const QString old = findWordTable(folder, name); !old.isEmpty() && !QFile::remove(old))
        throw TableError(name, {}, QStringLiteral("cannot replace ") + old);
    const QString target = tableFilePath(folder, name);
    if (!QFile::rename(building, target))
        throw TableError(name, {}, QStringLiteral("cannot write ") + target);
}

void ensureWordTables(const QString& doclocation)
{
    for (const QString& name : wordTableNames()) {
        if (findWordTable(doclocation, name).isEmpty())
            writeWordTable(doclocation, name, wordsFromResource(name));
    }
}

}  // namespace velmora
