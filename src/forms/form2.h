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

class TForm1;
class ViewerActions;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    // Every action works on form1's position, zoom and file list, through actions.
    TForm2(TForm1& form1, ViewerActions& actions, QWidget* parent = nullptr);

    // Shown: the position label and the zoom combo take the main window's.
    void Form2OnShow();
    void SpeedButton1Click();   // zoom out
    void SpeedButton2Click();   // actual size
    void SpeedButton3Click();   // zoom in
    void SpeedButton4Click();   // rotate left
    void SpeedButton5Click();   // rotate right
    void SpeedButton6Click();   // previous
    void SpeedButton7Click();   // next
    void SpeedButton8Click();   // first
    void SpeedButton9Click();   // last
    void SpeedButton12Click();  // close: end browse mode
    void ComboBox1Change();     // a zoom rate chosen here
    void ComboBox2Change();     // the slide interval
    void CheckBox1Click();      // slide show on or off
    void Timer1OnTime();        // the slide show's step

    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLabel* Label1 = nullptr;        // "拡大率"
    QComboBox* ComboBox1 = nullptr;  // zoom
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QLabel* Label2 = nullptr;        // position
    QCheckBox* CheckBox1 = nullptr;  // "ｽﾗｲﾄﾞｼｮｳ"
    QComboBox* ComboBox2 = nullptr;  // slide interval
    QTimer* Timer1 = nullptr;        // the slide show

    // The slide interval in seconds: the chosen item's index + 1, 0 for a typed text that is no
    // item (the show then stands still).
    int SlideSeconds = 3;
    // How long a second of the slide interval lasts, in milliseconds; tests shorten it.
    int SlideMillisecondsPerSecond = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    // The window manager's close ends browse mode as the close button does.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void EndBrowsing();

    TForm1& form1_;
    ViewerActions& actions_;
};

}  // namespace kadoro
