#pragma once

#include <QString>

#include <memory>

#include "table.h"

namespace velmora {

// A table of the open register (`datalocation`), opened for shared use and
// set to the given order (record order when empty).
std::unique_ptr<Table> openRegisterTable(const QString& name, const QString& order = QString());

}  // namespace velmora
