// SPDX-License-Identifier: GPL-3.0-or-later
// Camera texts for the report: UTF-8 kept, anything else decoded from code page 932.
#include "report/camera_text_display.h"

#include "common/cp932_decoding.h"

namespace kadoro {

std::string CameraTextForDisplay(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return DecodeCp932(bytes).text;
}

}  // namespace kadoro
