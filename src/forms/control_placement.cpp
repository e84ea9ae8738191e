// The flat image buttons and the icon resources they draw on.
#include "forms/control_placement.h"

#include <QIcon>

// The icons live in this static library; an unreferenced resource object would be dropped by the
// linker, so the buttons register it themselves, once.
static void InitIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace kadoro {

QToolButton* PlaceFlatButton(QWidget* parent, const char* name, int left, int top, const char* hint,
                             const char* icon) {
    static const bool registered = (InitIconResources(), true);
    (void)registered;
    QToolButton* button = Place<QToolButton>(parent, name, left, top, 25, 25);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(16, 16));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    SetHint(button, hint);
    return button;
}

}  // namespace kadoro
