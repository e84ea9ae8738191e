// SPDX-License-Identifier: GPL-3.0-or-later
// Records which viewer actions were triggered and what the toolbar asked for, for the toolbar's
// tests.
#pragma once

#include <QAction>

#include <string>
#include <vector>

#include "forms/form2.h"
#include "forms/viewer_action_set.h"

namespace kadoro {

class ActionRecorder {
public:
    ActionRecorder(ViewerActionSet& actions, TForm2& toolbar) {
        for (QAction* action : actions.findChildren<QAction*>()) {
            QObject::connect(action, &QAction::triggered, [this, action] {
                calls.push_back(action->objectName().toStdString());
            });
        }
        QObject::connect(&toolbar, &TForm2::zoomChosen, [this](int item) {
            calls.push_back("zoomChosen(" + std::to_string(item) + ")");
        });
        QObject::connect(&toolbar, &TForm2::closing, [this] { calls.push_back("closing"); });
    }

    std::vector<std::string> calls;
};

}  // namespace kadoro
