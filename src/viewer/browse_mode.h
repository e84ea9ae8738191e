// Browse mode: the main window hidden behind the small always-on-top toolbar, whose buttons work
// the main window's viewer operations.
#pragma once

#include <QObject>

#include <memory>

#include "forms/viewer_actions.h"

namespace kadoro {

class TForm1;
class TForm2;
class ViewerChannel;
class ViewerNavigation;

class BrowseMode : public QObject, public ViewerActions {
    Q_OBJECT

public:
    // Creates the toolbar, hidden and disabled, and connects the browse-mode button.
    BrowseMode(TForm1& form, ViewerChannel& channel, ViewerNavigation& navigation);
    ~BrowseMode() override;

    TForm2& toolbar() { return *toolbar_; }

    void SpeedButton15Click();  // enter browse mode

    void StepNext() override;
    void StepPrevious() override;
    void ZoomOut() override;
    void ZoomActual() override;
    void ZoomIn() override;
    void ZoomFromToolbar(int itemIndex) override;
    void RotateLeft() override;
    void RotateRight() override;
    void EndBrowseMode() override;

private:
    TForm1& form_;
    ViewerChannel& channel_;
    ViewerNavigation& navigation_;
    std::unique_ptr<TForm2> toolbar_;
};

}  // namespace kadoro
