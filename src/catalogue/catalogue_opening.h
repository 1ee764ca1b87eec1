#pragma once

#include <memory>

#include "catalogue.h"

namespace velmora {

// The catalogue as the Pick Database screen holds it while it is open.
struct OpenCatalogue {
    std::unique_ptr<Database> database;
    std::unique_ptr<Table> table;  // shared, ordered by its tag, at its first row
};

// Opens the catalogue for the Pick Database screen: creates the document
// location and the catalogue when missing, opens the container shared,
// does the upkeep when the table can be had exclusively (silently skipped
// otherwise) and opens the table shared. A document location that cannot
// be made, or a catalogue that cannot be created or opened (locked by
// another process, damaged), is explained to the user and ends the program.
OpenCatalogue openCatalogueForPicking();

// The messages shown before the program ends.
void showDocLocationMissing();
void showCatalogueLocked();

}  // namespace velmora
