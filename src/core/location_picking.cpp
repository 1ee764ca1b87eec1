#include "location_picking.h"

#include <QDir>
#include <QFileInfo>

#include "file_helpers.h"
#include "program_variables.h"
#include "register_location.h"

namespace velmora {

QString pickerStartFolder(const QString& location)
{
    const bool driveThere = !location.isEmpty() && QFileInfo::exists(MYVOLNAME(location));
    return driveThere ? location : QString();
}

void returnToDataFolder()
{
    // Only a folder: "MULTIPLE" or a server's address is never read as a
    // folder relative to the working one.
    const RegisterLocation data = parseRegisterLocation(pv().datalocation);
    if (data.isFolder() && QDir(data.folder).exists())
        QDir::setCurrent(data.folder);
}

}  // namespace velmora
