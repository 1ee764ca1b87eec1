#pragma once

#include <QString>

#include <memory>

namespace velmora {

// The lock file "Velmora.LCK" of a folder of shared tables (a register's
// folder). Copies of the program on every workstation meet on it through
// open-file-description locks on three bytes; the file itself holds
// nothing and is never opened by SQLite, so its descriptor may be closed
// at will.
//
// - In use: every copy that has the register open holds it shared; a
//   restore needs it alone.
// - Write gate: every write transaction on a shared table of the folder
//   passes the gate; a back-up closes it while it copies the tables, so the
//   copy is one moment of the whole register and writers wait meanwhile
//   instead of failing. Writers queue behind a back-up that waits, so a
//   steady writer cannot keep it out.
QString registerLockPath(const QString& folder);

// Held while this copy has the register in folder open.
class RegisterInUse {
public:
    // Shared, or alone (no other copy may hold it; this copy's own shared
    // hold is turned into the alone one). Null when that is not to be had.
    static std::unique_ptr<RegisterInUse> take(const QString& folder, bool alone);
    ~RegisterInUse();
    RegisterInUse(const RegisterInUse&) = delete;
    RegisterInUse& operator=(const RegisterInUse&) = delete;

    struct Folder;

private:
    RegisterInUse(std::shared_ptr<Folder> folder, bool alone) : folder_(std::move(folder)), alone_(alone) {}
    std::shared_ptr<Folder> folder_;
    bool alone_;
};

// One writer's pass through the gate of folder, for one outermost write
// transaction. Waits while a back-up has the gate closed, up to a limit
// well above any copy; passes at once when this process already writes
// there, and always when the folder's lock file cannot be made.
class WritePass {
public:
    explicit WritePass(const QString& folder);
    ~WritePass();
    WritePass(const WritePass&) = delete;
    WritePass& operator=(const WritePass&) = delete;

    // False when the gate stayed closed past the limit.
    bool passed() const { return passed_; }

private:
    std::shared_ptr<RegisterInUse::Folder> folder_;
    bool passed_ = false;
};

// The gate of folder closed for a back-up: taken once every writer already
// inside has finished; null when that does not happen within the limit.
class ClosedGate {
public:
    static std::unique_ptr<ClosedGate> close(const QString& folder);
    ~ClosedGate();
    ClosedGate(const ClosedGate&) = delete;
    ClosedGate& operator=(const ClosedGate&) = delete;

private:
    explicit ClosedGate(std::shared_ptr<RegisterInUse::Folder> folder) : folder_(std::move(folder)) {}
    std::shared_ptr<RegisterInUse::Folder> folder_;
};

}  // namespace velmora
