/*
 * Joins the arguments into one line, then either answers the version query or stores one option's
 * value in the program-wide variables.
 */
#include "command_line.h"

#include "paths.h"
#include "program_variables.h"

namespace velmora {

namespace {

QString documentLocationFrom(QString value)
{
    // One quote goes from each end: the arguments -P'/data/my and docs' fold to -P'/data/my docs',
    // which leaves /data/my docs before the separator is added.
    if (value.startsWith(u'\''))
        value.remove(0, 1);
    if (value.endsWith(u'\''))
        value.chop(1);
    return withTrailingSeparator(value);
}

QString fixedDaysFrom(const QString& value)
{
    if (value.startsWith(QLatin1String("UKSTD")))
        return QStringLiteral("SAT,SUN,") + QString(16, u' ');
    return value;
}

}  // namespace

bool isVersionQuery(const QStringList& arguments) { return foldArguments(arguments) == QLatin1String("--version"); }

QString versionText()
{
    // A fresh object supplies the defaults, so the answer depends on no start-up step.
    const ProgramVariables defaults;
    return defaults.systemname + u' ' + defaults.version.trimmed() + defaults.subver;
}

QString foldArguments(const QStringList& arguments) { return arguments.join(u' '); }

void applyCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return;
    const QString option = foldArguments(arguments);
    // Only the option letter ignores case: -iUKSTD selects the preset, while -iukstd is stored as
    // typed.
    const QString letter = option.left(2).toUpper();
    const QString value = option.mid(2);
    if (letter == QLatin1String("-P")) {
        pv().doclocation = documentLocationFrom(value);
        pv().docdefault = false;
    } else if (letter == QLatin1String("-I")) {
        pv().fixdays = fixedDaysFrom(value);
    }
}

}  // namespace velmora
