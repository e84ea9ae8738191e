// Stepping through the source file list in the viewer, and the viewer's zoom and rotation.
#pragma once

#include <QObject>

#include "forms/panel_folders.h"

class QComboBox;
class QLabel;

namespace kadoro {

class TForm1;
class ViewerChannel;

class ViewerNavigation : public QObject {
    Q_OBJECT

public:
    ViewerNavigation(TForm1& form, ViewerChannel& channel, PanelFolders folders);

    // While browse mode is on, the steps and zoom changes show in the toolbar's label and zoom
    // combo as well; both may be null when there is no toolbar.
    void MirrorInto(QLabel* positionLabel, QComboBox* zoomCombo);

    void SpeedButton9Click();   // next
    void SpeedButton7Click();   // previous
    void SpeedButton8Click();   // first
    void SpeedButton10Click();  // last
    void ComboBox2Change(int itemIndex);
    void SpeedButton2Click();  // zoom out
    void SpeedButton3Click();  // actual size
    void SpeedButton4Click();  // zoom in
    void SpeedButton5Click();  // rotate left
    void SpeedButton6Click();  // rotate right

    // Makes percent the zoom rate: sends it and shows it in the zoom combo (and the toolbar's).
    void SetZoom(int percent);

    // Scrolls the file list so that the entry is its top row, leaving the selection (the marks)
    // and the list's current item alone.
    void RevealEntry(int index);

private:
    enum class Direction { Forward, Backward };

    // Moves the position one entry on, index files skipped; false when there is nowhere to go.
    bool MovePosition(Direction direction);
    bool MoveOnce(Direction direction, int count);
    void Step(Direction direction);

    TForm1& form_;
    ViewerChannel& channel_;
    PanelFolders folders_;
    QLabel* mirrorLabel_ = nullptr;
    QComboBox* mirrorZoom_ = nullptr;
};

}  // namespace kadoro
