#include "updater_handover.h"

#include <QProcess>
#include <QSaveFile>

#include "error_report.h"
#include "file_helpers.h"
#include "program_end.h"
#include "program_places.h"
#include "program_variables.h"

namespace velmora {

namespace {

const QString updaterName = QStringLiteral("VelmoraUpdater.EXE");

void startDetached(const QString& program, const QString& workingFolder)
{
    QProcess::startDetached(program, {}, workingFolder);
}

UpdaterStarter& starter()
{
    static UpdaterStarter current = startDetached;
    return current;
}

// The next start reads the file back and deletes it, so the document
// location survives a restart without the command line.
void writeHandOffFile()
{
    const QString existing = matchingFile(handOffFilePath());
    QSaveFile file(existing.isEmpty() ? handOffFilePath() : existing);
    const QByteArray content = pv().doclocation.toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size())
        file.commit();
}

}  // namespace

QString updaterPath() { return matchingFile(pv().whereami + updaterName); }

void setUpdaterStarter(UpdaterStarter replacement)
{
    starter() = replacement ? std::move(replacement) : UpdaterStarter(startDetached);
}

void handOverToUpdater()
{
    FILEERR(writeHandOffFile);
    const QString updater = updaterPath();
    if (updater.isEmpty())
        BROWSER(pv().whereami + updaterName);
    else
        starter()(updater, pv().whereami);
    endProgram(0);
}

}  // namespace velmora
