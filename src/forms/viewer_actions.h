// The main window's viewer operations that the browse-mode toolbar calls, so that position, zoom
// and the file list stay the main window's whichever window the user works in.
#pragma once

namespace kadoro {

class ViewerActions {
public:
    virtual ~ViewerActions() = default;

    // One step through the source file list, showing the file landed on.
    virtual void StepNext() = 0;
    virtual void StepPrevious() = 0;

    // Zoom buttons: 10 less, actual size, 10 more.
    virtual void ZoomOut() = 0;
    virtual void ZoomActual() = 0;
    virtual void ZoomIn() = 0;
    // A rate chosen in the toolbar's zoom combo, by item index (the 22-entry zoom table).
    virtual void ZoomFromToolbar(int itemIndex) = 0;

    virtual void RotateLeft() = 0;
    virtual void RotateRight() = 0;

    // The toolbar is closing: put the viewer's window at the top of the screen, restart the
    // window watch, show the main window again and leave browse mode.
    virtual void EndBrowseMode() = 0;
};

}  // namespace kadoro
