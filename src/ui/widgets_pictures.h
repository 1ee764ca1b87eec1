#pragma once

#include <QIcon>

namespace velmora {

// The pictures of the picture buttons, drawn by the program itself.
QIcon closePicture();  // the quit button of every screen
QIcon calendarPicture();  // the button beside a date field
QIcon spellCheckPicture();  // the spell-check button beside a memo field
QIcon printPicture();  // the button that previews a report

}  // namespace velmora
