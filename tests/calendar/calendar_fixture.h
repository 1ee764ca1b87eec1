#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "program_variables.h"
#include "qt_print.h"
#include "schema.h"
#include "table.h"
#include "table_file.h"
#include "temp_root.h"
#include "test_register.h"

// Readable values in failure messages.
inline void PrintTo(const QDate& date, std::ostream* os)
{
    *os << (date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")).toStdString() : std::string("(empty date)"));
}

namespace velmora::test {

// A date written dd/mm/yyyy; empty text is the empty date.
inline QDate day(const char* text)
{
    const QString written = QString::fromLatin1(text);
    return written.isEmpty() ? QDate() : QDate::fromString(written, QStringLiteral("dd/MM/yyyy"));
}

// An open register holding an empty holiday table.
class HolidayTest : public TempRootTest {
protected:
    void SetUp() override
    {
        TempRootTest::SetUp();
        pv().datalocation = register_.place(folder(QStringLiteral("register")));
        createInRegister(QStringLiteral("VELHOL"), schema::registerTable(QStringLiteral("VELHOL")).def());
    }

    // Every live row's date, in record order (empty dates included).
    QVector<QDate> holidayRows() const
    {
        const auto table = openInRegister(QStringLiteral("VELHOL"), OpenMode::ReadOnly);
        QVector<QDate> dates;
        for (const Record& row : table->rows())
            dates.append(row.date(QStringLiteral("HDATE")));
        return dates;
    }

    void addHolidayRows(const QVector<QDate>& dates) const
    {
        const auto table = openInRegister(QStringLiteral("VELHOL"));
        for (const QDate& date : dates) {
            Record row = table->blankRecord();
            row.set(QStringLiteral("HDATE"), date);
            table->append(row);
        }
    }

    TestRegister register_;
};

}  // namespace velmora::test
