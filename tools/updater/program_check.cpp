/*
 * Judges a new program file in two stages, each giving an empty string for success or a message
 * for the log. The first only reads the ELF headers and compares their tables with the file size;
 * the second really runs the program and looks at its answer. The updater applies the first to the
 * temporary copy before renaming it into place, and the second to the installed file.
 */
#include "program_check.h"

#include <QFile>
#include <QProcess>

#include <cstring>
#include <elf.h>
#include <link.h>

namespace velmora {

namespace {

#if defined(__x86_64__)
constexpr int thisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int thisMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int thisMachine = EM_386;
#elif defined(__arm__)
constexpr int thisMachine = EM_ARM;
#elif defined(__riscv)
constexpr int thisMachine = EM_RISCV;
#elif defined(__powerpc64__)
constexpr int thisMachine = EM_PPC64;
#else
#error "Name this machine's ELF architecture"
#endif

// Class and byte order come from the updater's own build, so a 32-bit updater refuses a 64-bit
// program even where both would run.
constexpr unsigned char thisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char thisByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

using Header = ElfW(Ehdr);
using SectionHeader = ElfW(Shdr);
using ProgramHeader = ElfW(Phdr);

// A table of `count` entries of `entrySize` bytes at `offset` ends inside a
// file of `fileSize` bytes (no overflow on hostile values).
bool liesInside(quint64 offset, quint64 count, quint64 entrySize, quint64 fileSize)
{
    // Without this test the unsigned subtraction below could wrap to a huge number, or the
    // division be by zero.
    if (offset > fileSize || entrySize == 0)
        return false;
    // Dividing avoids the product count * entrySize, which could overflow. In a file of 1000
    // bytes, offset 900 leaves 100, so one 64-byte entry fits and two do not.
    return count <= (fileSize - offset) / entrySize;
}

template <class T>
bool readAt(QFile& file, qint64 offset, T& out)
{
    // A short read counts as failure, so out is never taken for valid when only partly filled.
    return file.seek(offset) && file.read(reinterpret_cast<char*>(&out), sizeof out) == qint64(sizeof out);
}

}  // namespace

QString programFileProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the new program %1: %2").arg(path, file.errorString());
    const quint64 size = quint64(file.size());
    if (size == 0)
        return QStringLiteral("the new program %1 is an empty file").arg(path);
    Header header{};
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("the new program %1 is not a program (it has no ELF header)").arg(path);
    if (header.e_ident[EI_CLASS] != thisClass || header.e_ident[EI_DATA] != thisByteOrder ||
        header.e_machine != thisMachine)
        return QStringLiteral("the new program %1 is a program for another kind of computer").arg(path);
    // Position-independent executables are marked ET_DYN, so both types must be accepted.
    if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
        return QStringLiteral("the new program %1 is not a program that can be started").arg(path);
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 ||
        !liesInside(header.e_phoff, header.e_phnum, sizeof(ProgramHeader), size))
        return QStringLiteral("the new program %1 is incomplete: its program headers lie beyond its end").arg(path);
    quint64 sections = header.e_shnum;
    // One header must fit before the count is trusted, since the first may have to be read to
    // learn it.
    if (header.e_shentsize != sizeof(SectionHeader) || header.e_shoff == 0 ||
        !liesInside(header.e_shoff, 1, sizeof(SectionHeader), size))
        return QStringLiteral("the new program %1 is incomplete: its section headers lie beyond its end").arg(path);
    if (sections == 0) {
        // Very many sections: the first section header holds their number.
        SectionHeader first{};
        if (!readAt(file, qint64(header.e_shoff), first))
            return QStringLiteral("cannot read the new program %1: %2").arg(path, file.errorString());
        sections = first.sh_size;
    }
    if (!liesInside(header.e_shoff, sections, sizeof(SectionHeader), size))
        return QStringLiteral("the new program %1 is incomplete: its section headers lie beyond its end").arg(path);
    return QString();
}

QString versionQueryProblem(const QString& path, const QString& folder, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that reads its input gets end of file at once instead of waiting for it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, {QStringLiteral("--version")});
    // Each wait has the full limit: with 5000 ms, up to 5 seconds to start and 5 more to answer.
    if (!process.waitForStarted(timeoutMs))
        return QStringLiteral("the new program %1 does not start: %2").arg(path, process.errorString());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Lets the killed process be collected before the QProcess is destroyed.
        process.waitForFinished(timeoutMs);
        return QStringLiteral("the new program %1 did not answer its version query within %2 seconds")
            .arg(path)
            .arg(timeoutMs / 1000.0);
    }
    // After a crash the exit code has no meaning, so the message shows -1.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("the new program %1 failed its version query (exit code %2)")
            .arg(path)
            .arg(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1);
    const QByteArray answer = process.readAllStandardOutput();
    // Only standard output counts; the separate channels keep warnings on stderr from landing
    // before the name.
    if (!answer.startsWith("Velmora"))
        return QStringLiteral("the new program %1 did not answer its version query as Velmora does").arg(path);
    return QString();
}

}  // namespace velmora
