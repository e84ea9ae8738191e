// A ViewerActions for the toolbar's tests: records each call, and the main window's ShownIndex at
// each step, since the toolbar sets it before it steps.
#pragma once

#include <string>
#include <vector>

#include "forms/form1.h"
#include "forms/viewer_actions.h"

namespace kadoro {

class RecordingViewerActions : public ViewerActions {
public:
    explicit RecordingViewerActions(const TForm1& form) : form_(form) {}

    void StepNext() override {
        calls.push_back("StepNext");
        shownIndexAtStep.push_back(form_.ShownIndex);
    }
    void StepPrevious() override { calls.push_back("StepPrevious"); }
    void ZoomOut() override { calls.push_back("ZoomOut"); }
    void ZoomActual() override { calls.push_back("ZoomActual"); }
    void ZoomIn() override { calls.push_back("ZoomIn"); }
    void ZoomFromToolbar(int itemIndex) override {
        calls.push_back("ZoomFromToolbar(" + std::to_string(itemIndex) + ")");
    }
    void RotateLeft() override { calls.push_back("RotateLeft"); }
    void RotateRight() override { calls.push_back("RotateRight"); }
    void EndBrowseMode() override { calls.push_back("EndBrowseMode"); }

    std::vector<std::string> calls;
    std::vector<int> shownIndexAtStep;

private:
    const TForm1& form_;
};

}  // namespace kadoro
