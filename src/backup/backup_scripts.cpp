/*
 * Composes shell command lines as text and writes them to a script file; nothing is run here.
 * Paths and shown texts pass through shellQuoted() before they join a line, and a new command must
 * do the same. The scripts are shell text although their names end in .BAT.
 */
#include "backup_scripts.h"

#include "file_helpers.h"
#include "paths.h"
#include "program_variables.h"
#include "text_helpers.h"

namespace velmora {

QString pauseCommand() { return QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r reply"); }

QString copyCommand(const QString& from, const QString& to)
{
    // The "--" ends the options, so a path beginning with "-" is still read as a file name.
    return QStringLiteral("cp -- ") + shellQuoted(from) + u' ' + shellQuoted(to);
}

// "@ECHO OFF": a shell does not show its commands anyway; the line names
// the shell instead.
QString scriptFirstLine() { return QStringLiteral("#!/bin/sh"); }

QString echoCommand(const QString& text) { return QStringLiteral("echo ") + shellQuoted(text); }

QString extractCommand(const QString& archive, const QString& folder)
{
    return zipProgramCommand() + QStringLiteral(" -e -p ") + shellQuoted(archive) + u' ' + shellQuoted(folder);
}

QString backitScriptPath() { return rootFolder() + QStringLiteral("BACKIT.BAT"); }
QString restitScriptPath() { return rootFolder() + QStringLiteral("RESTIT.BAT"); }

QString shellQuoted(const QString& text)
{
    QString quoted = text;
    // Embedded quotes are replaced before the outer pair is added, or that pair would be escaped
    // too. Bob's becomes 'Bob'\''s': close, a literal quote, reopen.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString zipProgramCommand()
{
    const QString program = pv().zippath + pv().zipexe;
    const QString command = shellQuoted(program);
    // The ending is tested on the unquoted path, since the quoted one ends in a quote mark.
    return program.endsWith(QLatin1String(".BAT"), Qt::CaseInsensitive) ? QStringLiteral("/bin/sh ") + command
                                                                        : command;
}

QString archiveName(const QString& number) { return trimRight(number) + QStringLiteral("(Velmora).ZIP"); }

// For "12(Velmora).ZIP" this gives ".12(Velmora).ZIP.part". BACKUP puts it in the archive's own
// folder, so a plain rename can replace the old archive.
QString partName(const QString& archive) { return u'.' + archive + QStringLiteral(".part"); }

// A failing command does not stop the script; backUpData() judges success afterwards by checking
// the file at copyTo.
QStringList backitLines(const QString& archive, const QString& folder, const QString& copyTo)
{
    return {
        scriptFirstLine(),
        echoCommand(QStringLiteral("** Zipping Up Data **")),
        zipProgramCommand() + QStringLiteral(" -a ") + shellQuoted(archive) + u' ' + shellQuoted(folder),
        echoCommand(QStringLiteral("*** Insert Removable Disc In Selected Drive ***")),
        pauseCommand(),
        copyCommand(archive, copyTo),
        echoCommand(QStringLiteral("*** Done ***")),
        pauseCommand(),
    };
}

bool writeScript(const QString& path, const QStringList& lines)
{
    QByteArray text;
    for (const QString& line : lines)
        text += (line + u'\n').toUtf8();
    // An empty result from writeWholeFile() means success.
    return writeWholeFile(path, text).isEmpty();
}

}  // namespace velmora
