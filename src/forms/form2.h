// The browse-mode toolbar window: created hidden at start-up, always on top when shown, with the
// main window's viewing controls and a slide show; its close button ends browse mode.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace kadoro {

class ViewerActionSet;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // The toolbar's buttons show actions, the main window's viewer actions.
    explicit TForm2(ViewerActionSet& actions, QWidget* parent = nullptr);

    void StartOrStopSlideShow();  // the slide-show box ticked or unticked
    void ReadSlideInterval();     // an interval chosen or typed
    void CloseToolbar();          // the close button: ends browse mode

    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton12 = nullptr;  // close
    QToolButton* SpeedButton1 = nullptr;   // zoom out
    QToolButton* SpeedButton2 = nullptr;   // actual size
    QToolButton* SpeedButton3 = nullptr;   // zoom in
    QLabel* Label1 = nullptr;              // "拡大率"
    QComboBox* ComboBox1 = nullptr;        // zoom
    QToolButton* SpeedButton4 = nullptr;   // rotate left
    QToolButton* SpeedButton5 = nullptr;   // rotate right
    QToolButton* SpeedButton8 = nullptr;   // first
    QToolButton* SpeedButton6 = nullptr;   // previous
    QToolButton* SpeedButton7 = nullptr;   // next
    QToolButton* SpeedButton9 = nullptr;   // last
    QLabel* Label2 = nullptr;              // position
    QCheckBox* CheckBox1 = nullptr;        // "ｽﾗｲﾄﾞｼｮｳ"
    QComboBox* ComboBox2 = nullptr;        // slide interval
    QTimer* Timer1 = nullptr;              // the slide show

    // The slide interval in seconds: the chosen item's index + 1, 0 for a typed text that is no
    // item (the show then stands still).
    int SlideSeconds = 3;
    // How long a second of the slide interval lasts, in milliseconds; tests shorten it.
    int SlideMillisecondsPerSecond = 1000;

signals:
    // A rate chosen in the zoom combo, by item index (the 22-entry zoom table).
    void zoomChosen(int itemIndex);
    // The toolbar is closing, by its button or the window manager: browse mode ends.
    void closing();

protected:
    // The window manager's close ends browse mode as the close button does.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void EndBrowsing();

    ViewerActionSet& actions_;
};

}  // namespace kadoro
