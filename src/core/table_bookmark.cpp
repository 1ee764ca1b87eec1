/*
 * Saves a table's order and record number on construction and restores them on destruction, the
 * order first because the record's place is found within it.
 */
#include "table_bookmark.h"

#include <exception>

#include "table_engine.h"

namespace velmora {

TableBookmark::TableBookmark(Table& table, AtEnd atEnd)
    : table_(table), atEnd_(atEnd), order_(table.order()), recno_(table.recno()),
      exceptionsAtStart_(std::uncaught_exceptions())
{
}

TableBookmark::~TableBookmark() noexcept(false)
{
    // An unchanged count means no new exception is unwinding this scope, so restore() may throw;
    // otherwise a second escaping exception would end the program.
    if (std::uncaught_exceptions() == exceptionsAtStart_) {
        restore();
        return;
    }
    try {
        restore();
    } catch (...) {
        // The exception already leaving the scope is the one reported.
    }
}

void TableBookmark::restore()
{
    table_.setOrder(order_);
    if (recno_ != 0) {
        table_.engine_->returnTo(recno_);
        return;
    }
    if (atEnd_ == AtEnd::Stay)
        return;
    // Skipping past the last record is what reaches end of file.
    table_.goBottom();
    table_.skip();
}

}  // namespace velmora
