// SPDX-License-Identifier: GPL-3.0-or-later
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

    // The controls, named by what they do; each keeps its design name as its objectName.
    QFrame* panel() const { return panel_; }
    QToolButton* closeButton() const { return closeButton_; }
    QToolButton* zoomOutButton() const { return zoomOutButton_; }
    QToolButton* actualSizeButton() const { return actualSizeButton_; }
    QToolButton* zoomInButton() const { return zoomInButton_; }
    QLabel* zoomLabel() const { return zoomLabel_; }  // "拡大率"
    QComboBox* zoomBox() const { return zoomBox_; }
    QToolButton* rotateLeftButton() const { return rotateLeftButton_; }
    QToolButton* rotateRightButton() const { return rotateRightButton_; }
    QToolButton* firstButton() const { return firstButton_; }
    QToolButton* previousButton() const { return previousButton_; }
    QToolButton* nextButton() const { return nextButton_; }
    QToolButton* lastButton() const { return lastButton_; }
    QLabel* positionLabel() const { return positionLabel_; }
    QCheckBox* slideShowBox() const { return slideShowBox_; }  // "ｽﾗｲﾄﾞｼｮｳ"
    QComboBox* slideIntervalBox() const { return slideIntervalBox_; }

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

    QFrame* panel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QToolButton* zoomOutButton_ = nullptr;
    QToolButton* actualSizeButton_ = nullptr;
    QToolButton* zoomInButton_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QToolButton* rotateLeftButton_ = nullptr;
    QToolButton* rotateRightButton_ = nullptr;
    QToolButton* firstButton_ = nullptr;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QToolButton* lastButton_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QCheckBox* slideShowBox_ = nullptr;
    QComboBox* slideIntervalBox_ = nullptr;
};

}  // namespace kadoro
