// The macro texts, byte for byte.
#include "viewer/viewer_macros.h"

namespace kadoro {

// The path bytes go in unchanged, so a path a.jpg gives FileOpen(a.jpg).
QByteArray FileOpenMacro(const std::string& path) {
    return QByteArrayLiteral("FileOpen(") +
           QByteArray(path.data(), static_cast<qsizetype>(path.size())) + ')';
}

// The number is written in decimal: 150 gives ZoomRate(150), and -10 gives ZoomRate(-10).
QByteArray ZoomRateMacro(int percent) {
    return QByteArrayLiteral("ZoomRate(") + QByteArray::number(percent) + ')';
}

QByteArray RotateLeftMacro() {
    return QByteArrayLiteral("Rotate(L)");
}

QByteArray RotateRightMacro() {
    return QByteArrayLiteral("Rotate(R)");
}

QByteArray PlaceWindowMacro() {
    return QByteArrayLiteral("SetWindowPos(0,0,0,500,300,0)");
}

}  // namespace kadoro
