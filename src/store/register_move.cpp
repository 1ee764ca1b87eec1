/*
 * Copies a register between a folder and a server, compares the record counts of both places and
 * then marks the old register as moved. Checks that can refuse the move cheaply come first, before
 * the register is held. The order copy, compare, mark, clear must stay: the mark on the old
 * register is what makes the move final, so it may only follow a comparison without differences.
 * Errors of the transfer and of table access come back as a refusal with their text.
 */
#include "register_move.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

#include "lock_file.h"
#include "register_lock.h"
#include "register_moved.h"
#include "register_tables.h"
#include "register_transfer.h"
#include "server_register_lock.h"
#include "unfinished_move.h"

namespace velmora {

namespace {

using register_transfer::TableCounts;

RegisterMoveOutcome refused(const QString& text) { return {RegisterMoveResult::Refused, text}; }

// The register held alone for the move, as every copy that opens it sees.
struct HeldAlone {
    // A folder fills the first two members, a server only the third. Members are destroyed in
    // reverse order, so the folder's hold ends before its lock file, the opposite of the order in
    // which holdAlone takes them.
    std::unique_ptr<HeldLockFile> lockFile;
    std::unique_ptr<RegisterInUse> folder;
    std::unique_ptr<ServerRegisterInUse> server;
};

// On false, a lock file already acquired stays in held and is let go when the caller's object is
// destroyed.
bool holdAlone(const RegisterLocation& from, HeldAlone* held)
{
    if (from.isServer()) {
        held->server = ServerRegisterInUse::take(from.tables(), true);
        return held->server != nullptr;
    }
    held->lockFile = HeldLockFile::acquire(from.folder + QStringLiteral("LOCKED.DCT"));
    if (!held->lockFile)
        return false;
    held->folder = RegisterInUse::take(from.folder, true);
    return held->folder != nullptr;
}

// The first table whose counts differ at the two places, or empty.
QString firstDifference(const QVector<TableCounts>& source, const QVector<TableCounts>& copy)
{
    for (const TableCounts& counts : source) {
        const auto found = std::find_if(copy.begin(), copy.end(),
                                        [&](const TableCounts& other) { return other.table == counts.table; });
        // A table absent from the copy counts as a difference even when it has no records; the
        // text then shows 0 and 0 for the copy.
        if (found == copy.end() || !(*found == counts))
            return QStringLiteral("%1: %2 live and %3 deleted records, but %4 and %5 in the copy")
                .arg(counts.table)
                .arg(counts.live)
                .arg(counts.deleted)
                .arg(found == copy.end() ? 0 : found->live)
                .arg(found == copy.end() ? 0 : found->deleted);
    }
    // Each source table has found its equal by now, so with no table listed twice, unequal sizes
    // mean extra tables in the copy.
    return copy.size() == source.size() ? QString() : QStringLiteral("the copy holds tables the register does not");
}

}  // namespace

RegisterMoveOutcome moveRegister(const RegisterLocation& from, const RegisterLocation& to, const RegisterMoveStep& step)
{
    // Lets through only the two mixed pairs. Later steps rely on it: a target that is not a server
    // is a folder.
    if (!(from.isFolder() && to.isServer()) && !(from.isServer() && to.isFolder()))
        return refused(QStringLiteral("A register moves from a folder to a server, or from a server to a folder."));
    const auto tell = [&](const QString& text) {
        if (step)
            step(text);
    };
    try {
        if (!registerExists(from))
            return refused(QStringLiteral("There is no register at ") + from.typed);
        const QString movedTo = registerMovedTo(from.typed);
        if (!movedTo.isEmpty())
            return refused(QStringLiteral("The register at ") + from.typed + QStringLiteral(" has been moved to ") +
                           movedTo + QStringLiteral(" already."));
        // A copy left by a move of this register that did not finish is
        // replaced; anything else there is refused.
        const QString copyOf = unfinishedCopyOf(to);
        const auto alreadyThere = [&] {
            return refused(QStringLiteral("There is a register at ") + to.typed + QStringLiteral(" already."));
        };
        // The target is marked as a copy of some other register. If that move is done and only its
        // mark was left, the target is a register in its own right; if not, it is an unfinished
        // copy that this move must not replace.
        if (!copyOf.isEmpty() && !sameRegisterPlace(parseRegisterLocation(copyOf), from)) {
            if (copyMoveIsDone(copyOf, to))
                return alreadyThere();
            return refused(to.typed + QStringLiteral(" holds an unfinished copy of the register at ") + copyOf +
                           QStringLiteral(", left by a move that did not finish."));
        }
        // A copy of another register has already been turned away, so a mark still present here
        // belongs to this same move and the copy may be replaced.
        const register_transfer::MoveOf moving{from.typed, !copyOf.isEmpty()};
        if (to.isServer() && !moving.replacing && registerExists(to))
            return alreadyThere();
        // Lives to the end of the try block, so the holds cover copying, counting and marking, and
        // end on each way out, exceptions included.
        HeldAlone held;
        if (!holdAlone(from, &held))
            return {RegisterMoveResult::InUse, QString()};
        const auto copied = [&](const TableCounts& counts) { tell(counts.table + QStringLiteral(" copied")); };
        if (to.isServer()) {
            register_transfer::copyFolderToServer(from.folder, to, copied, &moving);
        } else {
            // mkpath also succeeds when the folder is already there.
            if (!QDir().mkpath(to.folder))
                return refused(QStringLiteral("The folder ") + to.folder + QStringLiteral(" cannot be made."));
            register_transfer::copyServerToFolder(from, to.folder, copied, &moving);
        }
        const QString differs =
            firstDifference(register_transfer::countRecords(from), register_transfer::countRecords(to));
        // Returns before the mark, so the old register stays the one in use; the copy is not
        // removed here.
        if (!differs.isEmpty())
            return refused(QStringLiteral("The copy does not hold the same records: ") + differs);
        tell(QStringLiteral("counts compared"));
        markRegisterMoved(from.typed, to.dataPath());
        tell(QStringLiteral("marked as moved"));
        // The move is done; a mark left here by a stop now is cleared when
        // the copy is first opened.
        try {
            // Has its own handler because the outer one would report Refused for a register that
            // is already marked as moved.
            clearUnfinishedCopy(to);
        } catch (const TableError&) {
        }
    } catch (const register_transfer::TransferError& error) {
        return refused(error.text);
    } catch (const TableError& error) {
        return refused(QString::fromStdString(error.what()));
    }
    return {RegisterMoveResult::Moved, QString()};
}

}  // namespace velmora
