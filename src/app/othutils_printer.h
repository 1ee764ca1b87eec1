#pragma once

namespace velmora {

// SETPRINTER: the system's printer selection. A printer picked there
// (one of the installed printers) becomes the printer for all printing and
// `printername`, and the INI file is rewritten; cancelling changes nothing.
// True when a printer was picked and taken.
bool SETPRINTER();

// "Select Printer": the system's default printer, or one picked through
// SETPRINTER.
void selectPrinter();

}  // namespace velmora
