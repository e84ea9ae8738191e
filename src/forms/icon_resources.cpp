// SPDX-License-Identifier: GPL-3.0-or-later
// The icon resources, registered on first use.
#include "forms/icon_resources.h"

#include <QString>

// The icons live in this static library; an unreferenced resource object would be dropped by the
// linker, so the first icon asked for registers them, once.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace kadoro {

QIcon FlatButtonIcon(const char* name) {
    static const bool registered = (InitIconResources(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

}  // namespace kadoro
