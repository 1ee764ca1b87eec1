#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "program_variables.h"
#include "qt_print.h"
#include "register_tables.h"
#include "schema.h"
#include "scripted_ui.h"
#include "table.h"
#include "temp_root.h"
#include "test_register.h"

namespace velmora::test {

// Debian's own Python 3, an independent reader and writer of CSV (the
// python3 first on PATH may be another one).
inline const QString debianPython = QStringLiteral("/usr/bin/python3");

// Runs a Python script with arguments; its standard output, or the test
// fails with what it wrote to standard error.
inline QByteArray runPython(const QString& script, const QStringList& arguments = {})
{
    QProcess python;
    python.start(debianPython, QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// The records of a CSV file as Python's csv module reads it (UTF-8, its
// default dialect), each a list of fields.
inline QVector<QStringList> readByPython(const QString& path)
{
    const QByteArray json = runPython(QStringLiteral("import csv, json, sys\n"
                                                     "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                                     "    json.dump(list(csv.reader(f, strict=True)), sys.stdout)\n"),
                                      {path});
    QVector<QStringList> records;
    for (const QJsonValue& record : QJsonDocument::fromJson(json).array()) {
        QStringList fields;
        for (const QJsonValue& field : record.toArray())
            fields.append(field.toString());
        records.append(fields);
    }
    return records;
}

// Writes the records to path with Python's csv module: encoding "utf-8" or
// "utf-8-sig" (with a byte-order mark), the separator, the line end, and
// every field quoted or only those that need it.
struct PythonDialect {
    const char* name;
    const char* encoding = "utf-8";
    const char* delimiter = ",";
    const char* lineEnd = "\r\n";
    bool quoteAll = false;
};

inline void writeByPython(const QString& path, const QVector<QStringList>& records, const PythonDialect& dialect)
{
    QJsonArray rows;
    for (const QStringList& record : records)
        rows.append(QJsonArray::fromStringList(record));
    const QString data = QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    runPython(QStringLiteral("import csv, json, sys\n"
                             "path, encoding, delimiter, end, quote, data = sys.argv[1:]\n"
                             "with open(path, 'w', newline='', encoding=encoding) as f:\n"
                             "    w = csv.writer(f, delimiter=delimiter, lineterminator=end,\n"
                             "                   quoting=csv.QUOTE_ALL if quote == '1' else csv.QUOTE_MINIMAL)\n"
                             "    w.writerows(json.loads(data))\n"),
              {path, QString::fromLatin1(dialect.encoding), QString::fromLatin1(dialect.delimiter),
               QString::fromLatin1(dialect.lineEnd), dialect.quoteAll ? QStringLiteral("1") : QStringLiteral("0"),
               data});
}

// An open register whose vehicles, events, drivers and assignments tables
// are empty, under a scripted Ui.
class InterchangeTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        makeRegister(register_.place(folder(QStringLiteral("register"))));
    }

    // Makes the tables in the register's place and opens it as the register.
    void makeRegister(const QString& location)
    {
        pv().datalocation = location;
        using namespace schema::table;
        for (const QString& name : {VELASSET, VELEVENT, VELDRIVE, VELUSER})
            Table::create(TableLocation::fromString(location), name, schema::registerTable(name).def());
    }

    std::unique_ptr<Table> table(const QString& name) { return openRegisterTable(name); }

    // Adds a record of the given field values to a register table.
    void add(const QString& tableName, const QVector<std::pair<QString, QVariant>>& values)
    {
        const auto t = table(tableName);
        Record row = t->blankRecord();
        for (const auto& [field, value] : values)
            row.set(field, value);
        t->append(row);
    }

    TestRegister register_;
    ScriptedUi scripted;
};

}  // namespace velmora::test
