/*
 * Fills in a description of one folder setting and leaves the screen's behaviour to
 * LocationScreen; the show function runs the screen as a modal dialog.
 */
#include "checkupdatelocation.h"

namespace velmora {

namespace {

LocationScreenKind updateLocation()
{
    // One text serves as window caption, field label and chooser caption.
    const QString title = QStringLiteral("Location to Check for System Updates");
    return {
        .name = QStringLiteral("CHECKUPDATELOCATION"),
        .caption = title,
        .locationLabel = title,
        .location = &ProgramVariables::updatelocation,
        .boxWidth = 360,
        .choice = LocationChoice::Folder,
        .chooserCaption = title,
        .clearable = true,
    };
}

}  // namespace

CHECKUPDATELOCATION::CHECKUPDATELOCATION(QWidget* parent) : LocationScreen(updateLocation(), parent) {}

void showCheckUpdateLocation(QWidget* parent)
{
    CHECKUPDATELOCATION screen(parent);
    screen.exec();
}

}  // namespace velmora
