// The macro texts the viewer understands.
#pragma once

#include <QByteArray>

#include <string>

namespace kadoro {

// Shows the file; the path travels as it is on disk, unquoted.
QByteArray FileOpenMacro(const std::string& path);
// Scales the shown image; 100 is actual size. Any value is sent as it comes.
QByteArray ZoomRateMacro(int percent);
QByteArray RotateLeftMacro();
QByteArray RotateRightMacro();
// Places the viewer's window; sent verbatim when the link opens and before the first file.
QByteArray PlaceWindowMacro();

}  // namespace kadoro
