// SPDX-License-Identifier: GPL-3.0-or-later
// The icons of the flat buttons, compiled into this library.
#pragma once

#include <QIcon>

namespace kadoro {

// The icon ":/icons/<name>.svg".
QIcon FlatButtonIcon(const char* name);

}  // namespace kadoro
