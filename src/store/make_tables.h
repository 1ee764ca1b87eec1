#pragma once

#include <QString>

namespace velmora {

// Where the table make tells what it is doing.
class MakeTablesProgress {
public:
    virtual ~MakeTablesProgress() = default;
    // The message line ("Creating Database", "Creating Tables").
    virtual void message(const QString& text) = 0;
    // The box of one register table (VELPJ, ...); text replaces its content.
    virtual void tableText(const QString& table, const QString& text) = 0;
    // The box of the database's further member tables.
    virtual void othersText(const QString& text) = 0;
};

enum class MakeTablesResult {
    Done,
    Locked,  // another run holds the lock file (the register alone); nothing was changed
    LockNotCreated,  // the lock file could not be created; nothing was changed
};

// The register folder the run works in: trailing blanks removed and '/'
// appended unless the text ends in ':', '/' or '\'. A server's address is
// only rid of its trailing blanks.
QString makeTablesFolder(const QString& datalocation);

// "Done:" followed by the record count right-aligned in 8 characters and
// " Records".
QString doneText(qint64 records);

// Brings the register folder into a usable state in one run, holding
// "LOCKED.DCT" while it works (a register on a server: held alone; Locked
// while another copy holds it alone, and while another copy has it open the
// error of a container in use, as in a folder): creates the database
// container (also in place of a damaged one, see damagedContainer) and every
// missing register table (structure 1.00, filled from the DEFAULTS folder
// where it holds VELPM.DBF or VELHOL.DBF), packs every existing one and
// builds its tags afresh from the schema, packs the container and its
// further member tables, and deletes the .BAK, .TB* and .ZIP files (of a
// folder).
//
// Every file the run needs is opened for exclusive use and checked before
// anything is written, so a damaged or foreign file, or a file another
// process has open, fails the run with nothing changed; the error
// (ProgramError) names the file. Each table is packed and re-indexed in one
// transaction; on a server without emptying or replacing the table, so a
// reader whose snapshot began earlier still sees every record it had.
MakeTablesResult makeTables(const QString& folder, const QString& defaultsFolder, MakeTablesProgress& progress);

}  // namespace velmora
