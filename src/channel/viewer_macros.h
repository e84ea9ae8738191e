// SPDX-License-Identifier: GPL-3.0-or-later
// The macro texts the viewer understands.
#pragma once

#include <string>

namespace kadoro {

// Shows the file; the path travels as it is on disk, unquoted.
std::string FileOpenMacro(const std::string& path);
// Scales the shown image; 100 is actual size. Any value is sent as it comes.
std::string ZoomRateMacro(int percent);
std::string RotateLeftMacro();
std::string RotateRightMacro();
// Places the viewer's window; sent verbatim when the link opens and before the first file.
std::string PlaceWindowMacro();

}  // namespace kadoro
