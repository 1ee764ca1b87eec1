// What the engine on a server asks of the server and refuses: byte order of
// keys as on SQLite files, a database in UTF8, texts the server can store,
// and the settings of each session.

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "pg_sql.h"
#include "pg_table_fixture.h"

namespace velmora::test {
namespace {

const QString keyTag = QStringLiteral("K");

using PgServerRules = PgTableTest;

// Blanks, letter case, accented letters, the euro sign and emoji, as
// prefixes of one another too.
QStringList keysToOrder()
{
    return {
        QStringLiteral("a"),       QStringLiteral("A"),          QStringLiteral("a b"),        QStringLiteral("ab"),
        QStringLiteral(" a"),      QStringLiteral("Z"),          QStringLiteral("\u00e9"),     QStringLiteral("e"),
        QStringLiteral("E"),       QStringLiteral("\u00c9"),     QStringLiteral("f"),          QStringLiteral("\u20ac"),
        QStringLiteral("\u20ac1"), QStringLiteral("\U0001F697"), QStringLiteral("\U0001F600"), QStringLiteral("\u00df"),
        QStringLiteral("ss"),      QStringLiteral("\u00ff"),     QStringLiteral("~"),          QStringLiteral("0"),
        QStringLiteral(""),
    };
}

// The keys padded to the field's width (in characters), in byte order of
// their UTF-8.
QStringList inByteOrder(QStringList keys, int width)
{
    for (QString& key : keys)
        key = key.leftJustified(width + (key.size() - key.toUcs4().size()), u' ');
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return keys;
}

const TableDef orderedDef{QStringLiteral("ORDERED"), {charField("KEY", 6)}, {{keyTag, QStringLiteral("KEY"), false}}};

QStringList keysInTagOrder(PgTableEngine& table)
{
    QStringList order;
    for (const Record& record : table.rows(keyTag, QString(), -1))
        order.append(record.text(QStringLiteral("KEY")));
    return order;
}

TEST_F(PgServerRules, keysSortByteForByteAsOnSqliteFiles)
{
    auto onServer = makePg(orderedDef);
    auto inFile = make(orderedDef);
    QVariantList values;
    for (const QString& key : keysToOrder())
        values.append(key);
    appendEach(*onServer, QStringLiteral("KEY"), values);
    TableTest::appendEach(*inFile, QStringLiteral("KEY"), values);

    QStringList fileOrder;
    for (const Record& record : inFile->rows(keyTag))
        fileOrder.append(record.text(QStringLiteral("KEY")));
    EXPECT_EQ(keysInTagOrder(*onServer), inByteOrder(keysToOrder(), 6));
    EXPECT_EQ(keysInTagOrder(*onServer), fileOrder);
    // A seek of an accented prefix finds it, not its plain letter.
    onServer->setOrder(keyTag);
    ASSERT_TRUE(onServer->seek(QStringLiteral("\u20ac")));
    EXPECT_EQ(onServer->record().text(QStringLiteral("KEY")), QStringLiteral("\u20ac     "));
}

// In a database whose own collation follows a language, tags, walks, seeks
// and summaries still go by byte value, and the tag's index serves them.
TEST_F(PgServerRules, byteOrderHoldsWhateverTheDatabasesCollation)
{
    const QString database = PgServer::languageOrderDatabase();
    const QString schema = where().schema();
    PgServer::shared().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema), database);
    const TableLocation there = TableLocation::server(PgServer::shared().conninfo(database), schema);
    {
        // The database's own order differs, or this proves nothing.
        pg_sql::Connection db(PgServer::shared().conninfo(database), QStringLiteral("T"));
        EXPECT_EQ(db.exec(QStringLiteral("SELECT 'a' < 'B'")).text(0, 0), QStringLiteral("t"));

        auto table = PgTableEngine::create(there, orderedDef.name, orderedDef);
        QVariantList values;
        for (const QString& key : keysToOrder())
            values.append(key);
        appendEach(*table, QStringLiteral("KEY"), values);
        const QStringList bytewise = inByteOrder(keysToOrder(), 6);
        EXPECT_EQ(keysInTagOrder(*table), bytewise);
        table->setOrder(keyTag);
        QStringList walked;
        for (table->goBottom(); !table->bof(); table->skip(-1))
            walked.prepend(table->record().text(QStringLiteral("KEY")));
        EXPECT_EQ(walked, bytewise);
        ASSERT_TRUE(table->seek(QStringLiteral("E")));
        EXPECT_EQ(table->record().text(QStringLiteral("KEY")), QStringLiteral("E     "));
        for (const QString& plan : table->queryPlan(keyTag))
            EXPECT_TRUE(plan.contains(QStringLiteral("Index"))) << plan.toStdString();

        QStringList groups;
        for (const QVariantList& row :
             table->summarise({{QStringLiteral("CASE WHEN KEY < ?1 THEN 'b' ELSE 'B' END"), QStringLiteral("KEY")},
                               {QStringLiteral("COUNT(*)")},
                               QStringLiteral("KEY >= ?2"),
                               {QStringLiteral("a"), QStringLiteral("E")}}))
            groups << row[0].toString() + row[1].toString();
        // "B" before "b" (the database's collation has them the other way).
        QStringList expected;
        for (const char* group : {"B", "b"}) {
            for (const QString& key : bytewise) {
                const bool below = key.toUtf8() < QByteArrayLiteral("a");
                if (key.toUtf8() >= QByteArrayLiteral("E") && below == (group[0] == 'b'))
                    expected << QString::fromLatin1(group) + key;
            }
        }
        EXPECT_EQ(groups, expected);
    }
    PgServer::shared().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema), database);
}

TEST_F(PgServerRules, keyFunctionsOfSqliteGiveTheSameKeysOnTheServer)
{
    // Names as soundex codes them, with letters of the same code apart and
    // together, H and W between them, no letters at all, non-ASCII letters
    // and letters after digits and blanks.
    const QStringList words = {
        QStringLiteral("Robert"),  QStringLiteral("Rupert"),          QStringLiteral("Ashcraft"),
        QStringLiteral("Tymczak"), QStringLiteral("Pfister"),         QStringLiteral("Lloyd"),
        QStringLiteral("a"),       QStringLiteral("12 tyre"),         QStringLiteral(""),
        QStringLiteral("1234"),    QStringLiteral("\u00c9b\u00e8ne"), QStringLiteral("M\u00fcller"),
        QStringLiteral("Bb-Bb"),   QStringLiteral("\u20ac rate"),     QStringLiteral("Ohwh"),
    };
    const TableDef def{QStringLiteral("WORDS"),
                       {charField("WORD", 12)},
                       {{QStringLiteral("SOUND"), QStringLiteral("soundex(WORD)"), false},
                        {QStringLiteral("SHORT"), QStringLiteral("iif(WORD = '', 'N', 'Y') || WORD"), false}}};
    auto onServer = makePg(def);
    auto inFile = make(def);
    for (const QString& word : words) {
        Record record = onServer->blankRecord();
        record.set(QStringLiteral("WORD"), word);
        onServer->append(record);
        inFile->append(record);
    }
    for (const QString& tag : {QStringLiteral("SOUND"), QStringLiteral("SHORT")}) {
        onServer->setOrder(tag);
        inFile->setOrder(tag);
        QStringList serverKeys;
        for (onServer->goTop(); !onServer->eof(); onServer->skip(1))
            serverKeys.append(onServer->currentKey());
        QStringList fileKeys;
        for (inFile->goTop(); !inFile->eof(); inFile->skip())
            fileKeys.append(inFile->currentKey());
        EXPECT_EQ(serverKeys, fileKeys) << tag.toStdString();
        EXPECT_EQ(serverKeys.size(), words.size());
    }
}

TEST_F(PgServerRules, aDatabaseNotInUtf8IsRefused)
{
    const TableLocation latin1 =
        TableLocation::server(PgServer::shared().conninfo(PgServer::latin1Database()), where().schema());
    const QString reason = QStringLiteral("the server's database is in LATIN1, not UTF8: it cannot hold every text");
    EXPECT_EQ(failure([&] {
                  PgTableEngine::create(latin1, QStringLiteral("T"), {QStringLiteral("T"), {charField("A", 2)}, {}});
              }),
              reason);
    EXPECT_EQ(failure([&] { PgTableEngine::open(latin1, QStringLiteral("T")); }), reason);
}

struct TextCase {
    const char* name;
    QString text;
    bool replacing;  // else appended
    const char* reason;
};

TEST_F(PgServerRules, textTheServerCannotStoreIsRefusedNamingTableFieldAndRecord)
{
    const QString nul = QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("C");
    const QString lone = QStringLiteral("A") + QChar(0xD83D) + QStringLiteral("B");
    const TextCase cases[] = {
        {"NAME", nul, false, "a new record: text with a NUL character cannot be stored on the server"},
        {"NOTE", nul, true, "record 2: text with a NUL character cannot be stored on the server"},
        {"NAME", lone, true, "record 2: text with a broken character (not valid UTF-8) cannot be stored on the server"},
        {"NOTE", QChar(0xDC00) + lone.right(1), false,
         "a new record: text with a broken character (not valid UTF-8) cannot be stored on the server"},
    };
    auto table = makePg({QStringLiteral("TEXTS"), {charField("NAME", 8), memoField("NOTE")}, {}});
    appendEach(*table, QStringLiteral("NAME"), {"one", "two"});
    for (const TextCase& c : cases) {
        const QString field = QString::fromLatin1(c.name);
        try {
            table->goRecord(2);
            Record values = table->blankRecord();
            values.set(field, c.text);
            if (c.replacing)
                table->replace(field, c.text);
            else
                table->append(values);
            ADD_FAILURE() << c.reason << ": written";
        } catch (const TableError& error) {
            EXPECT_EQ(error.table(), QStringLiteral("TEXTS"));
            EXPECT_EQ(error.field(), field);
            EXPECT_EQ(error.reason(), QString::fromLatin1(c.reason));
        }
    }
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(texts(table->rows(QString(), QString(), -1), QStringLiteral("NAME")), (QStringList{"one", "two"}));
    EXPECT_EQ(texts(table->rows(QString(), QString(), -1), QStringLiteral("NOTE")), (QStringList{"", ""}));
}

TEST_F(PgServerRules, eachSessionWaitsForLocksBrieflyAndNeverTimesOutOtherwise)
{
    pg_sql::Connection db(PgServer::shared().conninfo(), QStringLiteral("T"));
    const std::pair<const char*, const char*> settings[] = {
        {"lock_timeout", "5s"},        {"statement_timeout", "0"},  {"idle_in_transaction_session_timeout", "0"},
        {"idle_session_timeout", "0"}, {"client_encoding", "UTF8"},
    };
    for (const auto& [name, value] : settings)
        EXPECT_EQ(db.exec(QStringLiteral("SHOW ") + QString::fromLatin1(name)).text(0, 0), QString::fromLatin1(value))
            << name;
}

// When the server's own limit ends a long statement anyway (one set for
// the session by hand here), the error says so in plain words.
TEST_F(PgServerRules, theServersStatementTimeoutIsReportedPlainly)
{
    pg_sql::Connection db(PgServer::shared().conninfo(), QStringLiteral("T"));
    db.exec(QStringLiteral("SET statement_timeout = 50"));
    EXPECT_TRUE(failure([&] {
                    db.exec(QStringLiteral("SELECT pg_sleep(5)"));
                }).contains(QStringLiteral("the server's statement timeout")));
}

// A session the server ends while it waits inside a transaction (its
// idle-in-transaction timeout, set for the session by hand here) is
// reported in plain words, without the statement that found it ended.
TEST_F(PgServerRules, theServersIdleInTransactionTimeoutIsReportedPlainly)
{
    pg_sql::Connection db(PgServer::shared().conninfo(), QStringLiteral("T"));
    db.exec(QStringLiteral("SET idle_in_transaction_session_timeout = 50"));
    pg_sql::Transaction transaction(db);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const QString said = failure([&] { db.exec(QStringLiteral("SELECT 1")); });
    EXPECT_TRUE(said.contains(QStringLiteral("the connection to the server was lost"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("the server's idle-in-transaction timeout"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("SELECT 1"))) << said.toStdString();
}

TEST_F(PgServerRules, anUnreachableServerIsReportedAsSuch)
{
    const TableLocation nowhere =
        TableLocation::server(QStringLiteral("host=/nonexistent/folder dbname=postgres"), where().schema());
    EXPECT_TRUE(failure([&] {
                    PgTableEngine::open(nowhere, QStringLiteral("T"));
                }).startsWith(QStringLiteral("cannot reach the server: ")));
}

// The session finds the schema's own key functions by its search path, set
// when connecting: a schema named with a blank, a backslash and a double
// quote reaches it whole.
TEST_F(PgServerRules, aSchemaNamedWithBlanksAndQuotesIsTheSessionsSearchPath)
{
    const QString schema = where().schema() + QStringLiteral(" a\\b\"c");
    const QString dropSql = QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE")
                                .arg(QString(schema).replace(u'"', QStringLiteral("\"\"")));
    PgServer::shared().exec(dropSql);
    const TableLocation there = TableLocation::server(PgServer::shared().conninfo(), schema);
    const TableDef def{QStringLiteral("WORDS"),
                       {charField("WORD", 12)},
                       {{QStringLiteral("SOUND"), QStringLiteral("soundex(WORD)"), false}}};
    {
        auto made = PgTableEngine::create(there, def.name, def);
        Record record = made->blankRecord();
        record.set(QStringLiteral("WORD"), QStringLiteral("Robert"));
        made->append(record);
    }
    auto opened = PgTableEngine::open(there, def.name);
    opened->setOrder(QStringLiteral("SOUND"));
    EXPECT_TRUE(opened->seek(QStringLiteral("R163")));
    EXPECT_EQ(opened->record().text(QStringLiteral("WORD")).trimmed(), QStringLiteral("Robert"));
    opened.reset();
    PgServer::shared().exec(dropSql);
}

}  // namespace
}  // namespace velmora::test
