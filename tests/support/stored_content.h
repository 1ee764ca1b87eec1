#pragma once

// Table files read and written as SQLite itself takes them, below the
// program's tables: for comparing copies byte for byte and for putting
// values in that the program would not write.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace velmora::test {

// Every row of every table of the file (the engine's own tables too), each
// value as its storage class and its bytes, then the names of its indexes.
inline QStringList storedContent(const QString& path)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QStringList tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0))));
    sqlite3_finalize(list);
    QStringList content;
    for (const QString& table : tables) {
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY 1";
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            QString row = table + u':';
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                const int type = sqlite3_column_type(rows, c);
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, c));
                row += QStringLiteral(" %1/%2").arg(type).arg(
                    QString::fromLatin1(QByteArray(bytes, sqlite3_column_bytes(rows, c)).toHex()));
            }
            content.append(row);
        }
        sqlite3_finalize(rows);
    }
    sqlite3_stmt* index = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name", -1, &index,
                       nullptr);
    while (sqlite3_step(index) == SQLITE_ROW)
        content.append(QStringLiteral("index: ") +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(index, 0))));
    sqlite3_finalize(index);
    sqlite3_close(db);
    return content;
}

// Runs statements on a table file as SQLite takes them.
inline void rawUpdate(const QString& path, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace velmora::test
