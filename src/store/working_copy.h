#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "table.h"

namespace velmora {

// Working copies of register tables in tempdir, made for printing: a table
// with a register table's structure under another name and one tag of its
// own, refilled from the register for every report.

// registerTable's structure (as this program works with it) under the name
// `name`, with the given tag as its only one; only the named fields, in the
// table's order, when fields are given. Throws std::out_of_range for a name
// that is not a register table.
TableDef workingCopyDef(const QString& registerTable, const QString& name, const TagDef& tag,
                        const QStringList& fields = {});

// Makes <tempdir><name>.DBF empty with that structure and tag, replacing any
// earlier one (tempdir is created when missing), and returns it opened
// exclusively in the tag's order, as a throwaway table (see
// Table::makeDisposable). Throws std::out_of_range for an unknown
// register table, TableError when the file cannot be made.
std::unique_ptr<Table> makeWorkingCopy(const QString& registerTable, const QString& name, const TagDef& tag,
                                       const QStringList& fields = {});

}  // namespace velmora
