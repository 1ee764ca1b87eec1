#include "location_picking.h"

#include <QDir>
#include <QFileInfo>

#include "file_helpers.h"
#include "program_variables.h"

namespace velmora {

QString pickerStartFolder(const QString& location)
{
    const bool driveThere = !location.isEmpty() && QFileInfo::exists(MYVOLNAME(location));
    return driveThere ? location : QString();
}

void returnToDataFolder()
{
    const QString data = pv().datalocation;
    if (QDir(data).exists())
        QDir::setCurrent(data);
}

}  // namespace velmora
