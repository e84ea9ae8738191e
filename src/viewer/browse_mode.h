// SPDX-License-Identifier: GPL-3.0-or-later
// Browse mode: the main window hidden behind the small always-on-top toolbar, whose buttons show
// the main window's viewer actions, with the viewer's window just below the toolbar.
#pragma once

#include <QObject>

#include <memory>

#include "viewer/slide_show.h"
#include "viewer/viewer_window_moves.h"

namespace kadoro {

class TForm1;
class TForm2;
class ViewerChannelWorker;
class ViewerNavigation;
class ViewerState;

class BrowseMode : public QObject {
    Q_OBJECT

public:
    // Creates the toolbar, hidden and disabled, with its slide show, and connects the browse-mode
    // action. A link that ends while browsing (the viewer has gone) closes the toolbar.
    BrowseMode(TForm1& form, ViewerState& state, ViewerChannelWorker& viewer,
               ViewerNavigation& navigation);
    ~BrowseMode() override;

    TForm2& toolbar() { return *toolbar_; }
    SlideShow& slideShow() { return slideShow_; }

    void Enter();
    // The toolbar is closing: the viewer's window goes back to the top of the screen at the size
    // it had before browse mode, the window watch starts again and the main window comes back.
    void Leave();

protected:
    // Places the viewer's window again when the toolbar's frame arrives or changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the viewer's window below the toolbar's outer frame, whatever its height.
    void PlaceViewerBelowToolbar();

    TForm1& form_;
    ViewerState& state_;
    ViewerChannelWorker& viewer_;
    std::unique_ptr<TForm2> toolbar_;
    SlideShow slideShow_;
    int viewerTop_ = -1;
    // The viewer window's height on entry; each move below the toolbar keeps it, even where the
    // screen's bottom cut the window short meanwhile.
    ViewerHeight viewerHeight_ = std::make_shared<std::optional<int>>();
};

}  // namespace kadoro
