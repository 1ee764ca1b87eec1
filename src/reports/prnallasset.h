#pragma once

#include "register_heading.h"
#include "report.h"
#include "summary_selection.h"

namespace velmora {

// The Vehicle Summary Report: the register's number, title and logo; the
// selection it was made with; one row per vehicle of TMPASSET (opened from
// tempdir, read in registration order) with its next dates in the
// register's date order, those in the range of a ticked kind marked; and the
// number of vehicles listed.
Report PRNALLASSET(const SummarySelection& selection, const RegisterHeading& heading);

}  // namespace velmora
