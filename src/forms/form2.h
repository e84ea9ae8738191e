// The browse-mode toolbar window: created hidden at start-up, always on top when shown, with the
// main window's viewing controls and the slide show's; its close button ends browse mode.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace kadoro {

class ViewerActionSet;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // The toolbar's buttons show actions, the main window's viewer actions.
    explicit TForm2(ViewerActionSet& actions, QWidget* parent = nullptr);

    void CloseToolbar();  // the close button: ends browse mode

    // Shows the slide interval of seconds as the interval box's item.
    void ShowSlideInterval(int seconds);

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

signals:
    // A rate chosen in the zoom combo, by item index (the 22-entry zoom table).
    void zoomChosen(int itemIndex);
    // The toolbar is closing, by its button or the window manager: browse mode ends.
    void closing();
    // The slide-show box ticked (on) or unticked.
    void slideShowSwitched(bool on);
    // An interval chosen or typed, in seconds: the item's index + 1, 0 for a typed text that is
    // no item (the show then stands still).
    void slideIntervalChosen(int seconds);

protected:
    // The window manager's close ends browse mode as the close button does.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ReadSlideInterval();

    ViewerActionSet& actions_;
};

}  // namespace kadoro
