/*
 * Builds a register of two empty tables, VELPJ and VELPM, for each test and makes it the current
 * one through the program variables. The helpers then add and read header records, and write and
 * read system codes and flags. Each helper opens its own shared table handle and drops it on
 * return, so no handle is held between calls. They fall back on the path stored in SetUp, so they
 * need SetUp to have run.
 */
#pragma once

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>

#include "picture_bytes.h"
#include "program_variables.h"
#include "schema.h"
#include "scripted_ui.h"
#include "system_codes.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"
#include "text_helpers.h"

namespace velmora::test {

// The bytes of a picture file of the given size.
inline QByteArray pictureBytes(const QSize& size) { return pictureFileBytes(size.width(), size.height()); }

// A register folder holding the header and system-code tables, made the
// open register, with a scripted Ui.
class RegisterDetailsTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        savedCurrent_ = QDir::currentPath();
        reg = makeRegisterFolder(QStringLiteral("VELDATA/FLEET1"));
        pv().datalocation = reg;
    }
    void TearDown() override
    {
        // Goes before the base class teardown, so the process has left any folder a test made
        // current by then.
        QDir::setCurrent(savedCurrent_);
        TempRootTest::TearDown();
    }

    // A register with its header and system-code tables: in the folder, or
    // on the server when the run keeps its registers there.
    QString makeRegisterFolder(const QString& relative)
    {
        const QString path = register_.place(folder(relative));
        for (const QString& name : {QStringLiteral("VELPJ"), QStringLiteral("VELPM")})
            Table::create(TableLocation::fromString(path), name, schema::registerTable(name).def());
        return path;
    }

    // An empty `in` means the test's own register. The caller owns the table, and the order set is
    // the one bearing the table's own name, so VELPJ is read in order VELPJ.
    std::unique_ptr<Table> open(const QString& name, const QString& in = {}) const
    {
        auto table = Table::open(TableLocation::fromString(in.isEmpty() ? reg : in), name, OpenMode::Shared);
        table->setOrder(name);
        return table;
    }

    // Fields other than these three keep what blankRecord() gives them. Nothing here looks for a
    // header with the same number first.
    void addHeader(const QString& number, const QString& title, const QByteArray& logo = {}, const QString& in = {})
    {
        auto velpj = open(QStringLiteral("VELPJ"), in);
        Record row = velpj->blankRecord();
        row.set(QStringLiteral("PROJECTNO"), number);
        row.set(QStringLiteral("PROJTITLE"), title);
        row.set(QStringLiteral("LOGO"), logo);
        velpj->append(row);
    }

    QVector<Record> headers(const QString& in = {}) const { return open(QStringLiteral("VELPJ"), in)->rows(); }

    // The four code and flag helpers share the key "0", so what setCode writes is what code()
    // looks up. The temporary table lives until the full expression ends, which keeps it open
    // throughout the call.
    void setCode(const QString& code, const QString& text)
    {
        SETDESCBYREF(*open(QStringLiteral("VELPM")), QStringLiteral("0"), code, text);
    }
    void setFlag(const QString& code, bool flag)
    {
        SETFLAGBYREF(*open(QStringLiteral("VELPM")), QStringLiteral("0"), code, flag);
    }
    QString code(const QString& code) const
    {
        return GETDESCBYREF(*open(QStringLiteral("VELPM")), QStringLiteral("0"), code);
    }
    bool flag(const QString& code) const
    {
        return GETFLAGBYREF(*open(QStringLiteral("VELPM")), QStringLiteral("0"), code);
    }

    // An existing file of that name is overwritten. The QFile closes as the function returns, so
    // the bytes are flushed before the caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = root() + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    TestRegister register_;
    ScriptedUi ui;
    QString reg;

private:
    QString savedCurrent_;
};

}  // namespace velmora::test
