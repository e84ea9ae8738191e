// SPDX-License-Identifier: GPL-3.0-or-later
// The macro texts, byte for byte.
#include "channel/viewer_macros.h"

namespace kadoro {

std::string FileOpenMacro(const std::string& path) {
    return "FileOpen(" + path + ')';
}

std::string ZoomRateMacro(int percent) {
    return "ZoomRate(" + std::to_string(percent) + ')';
}

std::string RotateLeftMacro() {
    return "Rotate(L)";
}

std::string RotateRightMacro() {
    return "Rotate(R)";
}

std::string PlaceWindowMacro() {
    return "SetWindowPos(0,0,0,500,300,0)";
}

}  // namespace kadoro
