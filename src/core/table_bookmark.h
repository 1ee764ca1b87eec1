#pragma once

#include <QString>

#include "table.h"

namespace velmora {

// Keeps a table's order and current record (end of file included) and puts
// both back when it goes out of scope, also when an exception leaves the
// scope. A kept record deleted meanwhile gives the record after its place
// in the kept order, as the cursor itself would (end of file when there is
// none).
//
// An error while putting the position back is passed on, unless an
// exception is already leaving the scope: that first error is the one
// reported.
class TableBookmark {
public:
    // What is put back when the table was at end of file: end of file
    // (Restore), or the record the work left current (Stay), for callers
    // that hand the record they sought to whoever reads the table next.
    enum class AtEnd { Restore, Stay };

    explicit TableBookmark(Table& table, AtEnd atEnd = AtEnd::Restore);
    ~TableBookmark() noexcept(false);
    TableBookmark(const TableBookmark&) = delete;
    TableBookmark& operator=(const TableBookmark&) = delete;

private:
    void restore();

    Table& table_;
    AtEnd atEnd_;
    QString order_;
    qint64 recno_;  // 0 at end of file
    int exceptionsAtStart_;
};

}  // namespace velmora
