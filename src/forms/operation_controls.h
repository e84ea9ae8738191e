// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls that start operations, switched off while a long one runs on its own
// thread so that no second one starts meanwhile.
#pragma once

namespace kadoro {

class TForm1;

// The groups' own controls keep their states and get them back with their group; the log
// stays as it is, so that it can be read while the job fills it.
void SetOperationControlsEnabled(TForm1& form, bool enabled);

}  // namespace kadoro
