// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as built: layout, captions, hints, start states, tab order, fonts, the log's
// tooltips, the exit path and the error display, driven by objectName on the offscreen platform.
#include "forms/form1.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/system_texts.h"
#include "forms/fonts.h"
#include "forms/form2.h"
#include "gui/gui_test.h"
#include "gui/message_box_doubles.h"

namespace kadoro {
namespace {

class Form1Test : public GuiTest {};

// A missing control records a failure but returns null, so the tables below skip that entry and go
// on with the rest.
QWidget* Control(TForm1& form, const char* name) {
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(name));
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
}

QString CaptionOf(QWidget* control) {
    // Buttons, including tool buttons, give their text, group boxes their title and labels their
    // text; any other kind of control gives an empty string.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    return {};
}

TEST_F(Form1Test, EveryControlIsFoundByItsName) {
    TForm1 form;
    for (const char* name : {"GroupBox2",
                             "DriveComboBox2",
                             "DirectoryListBox2",
                             "FileListBox1",
                             "Button3",
                             "CheckBox4",
                             "Button17",
                             "GroupBox1",
                             "DriveComboBox1",
                             "DirectoryListBox1",
                             "Edit1",
                             "Button4",
                             "CheckBox2",
                             "Button16",
                             "CheckBox5",
                             "Button2",
                             "CheckBox1",
                             "Button1",
                             "ComboBox1",
                             "ListBox1",
                             "GroupBox3",
                             "SpeedButton1",
                             "SpeedButton17",
                             "ComboBox2",
                             "Label1",
                             "Label2",
                             "CheckBoxSkipIdentical",
                             "CheckBoxToJpeg"}) {
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    // The window size is checked as built, before any show.
    EXPECT_EQ(form.size(), QSize(671, 446));
    // The naming scheme box holds 11 entries.
    EXPECT_EQ(form.schemeBox()->count(), 11);
}

TEST_F(Form1Test, WindowIsFixedInSizeAndPlace) {
    TForm1 form;
    // An equal minimum and maximum size keep the window from being resized.
    EXPECT_EQ(form.minimumSize(), QSize(671, 446));
    EXPECT_EQ(form.maximumSize(), QSize(671, 446));
    EXPECT_EQ(form.pos(), QPoint(192, 107));
    EXPECT_EQ(form.windowTitle(),
              QString::fromUtf8("Kadoro for Windows 1.2.0 ﾃﾞｼﾞｶﾒ画像ﾌｧｲﾙ整理 by Nuvo"));
}

struct Placement {
    const char* name;
    QRect rect;
};

TEST_F(Form1Test, ControlsSitWhereTheLayoutPutsThem) {
    // QWidget::geometry is relative to the parent, so controls inside a group box are placed from
    // the group's corner, not the window's.
    const Placement placements[] = {
        {"GroupBox2", {8, 8, 289, 385}},          {"DriveComboBox2", {8, 16, 273, 18}},
        {"FileListBox1", {8, 152, 273, 185}},     {"CheckBox4", {16, 360, 193, 17}},
        {"Button17", {224, 363, 59, 19}},         {"GroupBox1", {304, 8, 353, 177}},
        {"DirectoryListBox1", {8, 40, 241, 105}}, {"Edit1", {8, 152, 241, 20}},
        {"Button4", {256, 152, 89, 20}},          {"CheckBox5", {256, 85, 93, 17}},
        {"Button2", {560, 24, 89, 25}},           {"Button1", {560, 72, 89, 20}},
        {"ComboBox1", {304, 192, 274, 20}},       {"ListBox1", {304, 216, 353, 177}},
        {"GroupBox3", {8, 394, 649, 49}},         {"SpeedButton1", {8, 16, 25, 25}},
        {"SpeedButton17", {64, 16, 25, 25}},      {"SpeedButton2", {136, 15, 25, 25}},
        {"SpeedButton8", {416, 15, 25, 25}},      {"SpeedButton7", {448, 15, 25, 25}},
        {"SpeedButton14", {616, 15, 25, 25}},     {"CheckBoxSkipIdentical", {16, 340, 193, 17}},
        {"CheckBoxToJpeg", {584, 194, 73, 17}},
    };
    TForm1 form;
    for (const Placement& placement : placements) {
        QWidget* control = Control(form, placement.name);
        if (control != nullptr) {
            EXPECT_EQ(control->geometry(), placement.rect) << placement.name;
        }
    }
    // The zoom box and position label have no name in the table and are reached through the form's
    // accessors.
    EXPECT_EQ(form.zoomBox()->geometry().topLeft(), QPoint(253, 18));
    EXPECT_EQ(form.zoomBox()->width(), 54);
    EXPECT_EQ(form.positionLabel()->geometry().topLeft(), QPoint(312, 24));
    EXPECT_EQ(form.positionLabel()->width(), 41);
    EXPECT_TRUE(form.positionLabel()->alignment() & Qt::AlignHCenter);
}

struct Text {
    const char* name;
    const char* text;
};

TEST_F(Form1Test, CaptionsReadAsDesigned) {
    const Text captions[] = {
        {"GroupBox2", "画像ﾌｧｲﾙ ﾌｫﾙﾀﾞ"},
        {"Button3", "全選択"},
        {"CheckBox4", "LUMOのｻﾎﾟｰﾄするﾌｧｲﾙを表示する"},
        {"Button17", "全解除"},
        {"GroupBox1", "保存ﾌｫﾙﾀﾞ選択"},
        {"Button4", "作成"},
        {"CheckBox2", "新ﾌｫﾙﾀﾞ作成"},
        {"Button16", "ﾃﾞｨﾚｸﾄﾘ入替"},
        {"CheckBox5", "現状態保存"},
        {"Button2", "変更開始"},
        {"CheckBox1", "元ﾌｧｲﾙ削除"},
        {"CheckBoxSkipIdentical", "同一ﾌｧｲﾙはｽｷｯﾌﾟ"},
        {"CheckBoxToJpeg", "JPEG変換"},
        {"Button1", "終了"},
        {"GroupBox3", "LUMOｺﾝﾄﾛｰﾗｰ"},
        {"Label1", "拡大率"},
        {"Label2", "1/1"},
        {"SpeedButton1", ""},
        {"SpeedButton12", ""},
    };
    TForm1 form;
    for (const Text& caption : captions) {
        QWidget* control = Control(form, caption.name);
        if (control != nullptr) {
            EXPECT_EQ(CaptionOf(control).toStdString(), caption.text) << caption.name;
        }
    }
}

TEST_F(Form1Test, HintsShowAsTooltips) {
    // An empty hint means the control has no tooltip.
    const Text hints[] = {
        {"Button3", "画像ﾌｧｲﾙをすべて選択します"},
        {"CheckBox4", "JPG,J6I以外の画像を表示するときチェックします。"},
        {"Button17", ""},
        {"Edit1", "新規に作成するﾌｫﾙﾀﾞ名を入力します"},
        {"Button4", "ﾌｫﾙﾀﾞを作成します"},
        {"CheckBox2", "保存ﾌｫﾙﾀﾞに新たにﾌｫﾙﾀﾞｰを作成します"},
        {"Button16", "画像ﾌｫﾙﾄﾀﾞと保存ﾌｫﾙﾀﾞを入れ替えます"},
        {"CheckBox5", ""},
        {"Button2", "ﾃﾞｼﾞｶﾒの画像情報に従って、ﾌｧｲﾙ名変更を開始します"},
        {"CheckBox1", "ﾌｧｲﾙ名変更の時に、元のﾌｧｲﾙを削除する時ﾁｪｯｸします。"},
        {"CheckBoxSkipIdentical",
         "保存ﾌｫﾙﾀﾞに同じ内容のﾌｧｲﾙがある時、ｺﾋﾟｰしません。中断した移動を終える時ﾁｪｯｸします。"},
        {"CheckBoxToJpeg", "J6Iﾌｧｲﾙを、元のﾌｧｲﾙを中に残した標準のJPEGﾌｧｲﾙ(.jpg)に変換します。"},
        {"Button1", "終了します"},
        {"ComboBox1", "画像ﾌｧｲﾙ名の変換形式を選択します"},
        {"ListBox1", ""},
        {"SpeedButton1", "終了"},
        {"SpeedButton16", "LUMOを使用する"},
        {"SpeedButton17", "LUMO終了"},
        {"SpeedButton15", "画像閲覧モード"},
        {"SpeedButton2", "縮小表示"},
        {"SpeedButton3", "等倍表示"},
        {"SpeedButton4", "拡大表示"},
        {"SpeedButton5", "左回転"},
        {"SpeedButton6", "右回転"},
        {"SpeedButton8", "先頭に戻る"},
        {"SpeedButton7", "前の画像"},
        {"SpeedButton9", "次の画像"},
        {"SpeedButton10", "最後に行く"},
        {"SpeedButton11", "ファィル・マーク"},
        {"SpeedButton12", "コピー"},
        {"SpeedButton13", "移動"},
        {"SpeedButton14", "削除"},
    };
    TForm1 form;
    for (const Text& hint : hints) {
        QWidget* control = Control(form, hint.name);
        if (control != nullptr) {
            EXPECT_EQ(control->toolTip().toStdString(), hint.text) << hint.name;
        }
    }
}

TEST_F(Form1Test, StartStates) {
    // Controls that wait for a later state, such as the folder name edit and most viewer buttons,
    // start disabled.
    const std::vector<const char*> disabled = {
        "CheckBox4",    "Edit1",         "Button4",      "SpeedButton17", "SpeedButton15",
        "SpeedButton2", "SpeedButton3",  "SpeedButton4", "Label1",        "ComboBox2",
        "Label2",       "SpeedButton5",  "SpeedButton6", "SpeedButton8",  "SpeedButton7",
        "SpeedButton9", "SpeedButton10", "SpeedButton11"};
    const std::vector<const char*> enabled = {
        "DriveComboBox2", "DirectoryListBox2", "FileListBox1",  "Button3",       "Button17",
        "DriveComboBox1", "DirectoryListBox1", "CheckBox2",     "Button16",      "CheckBox5",
        "Button2",        "CheckBox1",         "Button1",       "ComboBox1",     "ListBox1",
        "SpeedButton1",   "SpeedButton16",     "SpeedButton12", "SpeedButton13", "SpeedButton14"};
    TForm1 form;
    for (const char* name : disabled) {
        if (QWidget* control = Control(form, name)) {
            EXPECT_FALSE(control->isEnabled()) << name;
        }
    }
    for (const char* name : enabled) {
        if (QWidget* control = Control(form, name)) {
            EXPECT_TRUE(control->isEnabled()) << name;
        }
    }
    // Both boxes start enabled and unchecked; the scheme box starts on its first entry and only
    // offers its fixed list.
    EXPECT_TRUE(form.skipIdenticalBox()->isEnabled());
    EXPECT_TRUE(form.toJpegBox()->isEnabled());  // this build reads and writes Exif
    EXPECT_FALSE(form.saveStateBox()->isChecked());
    EXPECT_FALSE(form.deleteSourceBox()->isChecked());
    EXPECT_FALSE(form.skipIdenticalBox()->isChecked());
    EXPECT_EQ(form.schemeBox()->currentIndex(), 0);
    EXPECT_FALSE(form.schemeBox()->isEditable());
    EXPECT_EQ(form.sourceFileList()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(Form1Test, ZoomComboHoldsTheZoomTableAtOneHundredPercent) {
    TForm1 form;
    // 10% to 200% in steps of 10 gives 20 entries; with 300% and 400% there are 22, and index 9 is
    // "100%".
    QStringList expected;
    for (int percent = 10; percent <= 200; percent += 10)
        expected << QStringLiteral("%1%").arg(percent);
    expected << QStringLiteral("300%") << QStringLiteral("400%");
    QStringList entries;
    for (int i = 0; i < form.zoomBox()->count(); ++i)
        entries << form.zoomBox()->itemText(i);
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(form.zoomBox()->currentIndex(), 9);
    EXPECT_EQ(form.zoomBox()->currentText(), QStringLiteral("100%"));
    EXPECT_TRUE(form.zoomBox()->isEditable());
    // Widths are final only once the window is shown, so the fit check runs after it is exposed.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QLineEdit* field = form.zoomBox()->lineEdit();
    // The line edit must be at least 4 pixels wider than the widest entry, "400%".
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(QStringLiteral("400%")) + 4)
        << "the zoom text is cut off";
}

QWidget* NamedFocusWidget() {
    QWidget* focus = QApplication::focusWidget();
    // An editable combo box hands its focus to its line edit.
    if (focus != nullptr && focus->objectName().isEmpty()) focus = focus->parentWidget();
    return focus;
}

TEST_F(Form1Test, TabWalksTheGroupsInTheDesignedOrder) {
    TForm1 form;
    // Enabled so that the walk also shows where the controls disabled at start sit.
    for (QWidget* control :
         {static_cast<QWidget*>(form.newFolderNameEdit()),
          static_cast<QWidget*>(form.createFolderButton()),
          static_cast<QWidget*>(form.viewerFilesBox()), static_cast<QWidget*>(form.zoomBox())}) {
        control->setEnabled(true);
    }
    // The viewer's tool buttons take no focus, so enabling them checks that they still stay out of
    // the Tab walk.
    for (QToolButton* button : form.viewerGroup()->findChildren<QToolButton*>())
        button->setEnabled(true);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The walk starts on DriveComboBox1, the destination drive box.
    form.destinationDriveBox()->setFocus();

    const QStringList designed = {
        "DriveComboBox1", "DirectoryListBox1", "Edit1",     "Button4",        "CheckBox2",
        "Button16",       "CheckBox5",         "Button1",   "DriveComboBox2", "DirectoryListBox2",
        "FileListBox1",   "Button3",           "CheckBox4", "Button17",       "Button2",
        "ComboBox1",      "ComboBox2",         "CheckBox1"};
    // The skip and JPEG boxes, which the design lacks, follow the delete box; then the walk starts
    // again.
    const QStringList expected =
        designed + QStringList{"CheckBoxSkipIdentical", "CheckBoxToJpeg", "DriveComboBox1"};
    QStringList visited;
    // Each step records the named focus and then presses Tab on the real focus widget, which for
    // an editable combo is its line edit.
    for (int step = 0; step < expected.size(); ++step) {
        QWidget* focus = NamedFocusWidget();
        visited << (focus != nullptr ? focus->objectName() : QStringLiteral("(none)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(Form1Test, FontsResolveToInstalledJapaneseFaces) {
    TForm1 form;
    const QFontInfo window(form.font());
    EXPECT_EQ(form.font().family(), QString::fromUtf8(kWindowFontFamily));
    // The font must resolve to one of the faces set as substitutes for the family, not to some
    // other fallback.
    EXPECT_TRUE(QFont::substitutes(QString::fromUtf8(kWindowFontFamily))
                    .contains(window.family(), Qt::CaseInsensitive))
        << window.family().toStdString();
    EXPECT_EQ(window.pixelSize(), 12);

    const QFontInfo log(form.logList()->font());
    EXPECT_EQ(form.logList()->font().family(), QString::fromUtf8(kLogFontFamily));
    EXPECT_TRUE(QFont::substitutes(QString::fromUtf8(kLogFontFamily))
                    .contains(log.family(), Qt::CaseInsensitive))
        << log.family().toStdString();
    EXPECT_EQ(log.pixelSize(), 12);

    // The faces really draw the window's Japanese: kana, kanji and half-width katakana.
    const QString sample = QString::fromUtf8("画像ﾌｧｲﾙ整理ファィル");
    for (const QFont& font : {form.font(), form.logList()->font()}) {
        const QFontMetrics metrics(font);
        // Every character of the sample is in the Basic Multilingual Plane, so stepping by QChar
        // covers each one whole.
        for (QChar character : sample) {
            EXPECT_TRUE(metrics.inFontUcs4(character.unicode()))
                << QFontInfo(font).family().toStdString() << " lacks U+" << std::hex
                << static_cast<unsigned>(character.unicode());
        }
    }
}

TEST_F(Form1Test, LogLinesAreTwelvePixelsApart) {
    TForm1 form;
    form.logList()->addItems({QStringLiteral("P0000012.J6I"),
                              QString::fromUtf8("旧名[P0000012.J6I]"),
                              QString::fromUtf8("新名[1997-11-23 1405 012.j6i]")});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Offsets are measured from the first line's top, so the view's margin does not count.
    const int first = form.logList()->visualItemRect(form.logList()->item(0)).top();
    EXPECT_EQ(form.logList()->visualItemRect(form.logList()->item(1)).top() - first, 12);
    EXPECT_EQ(form.logList()->visualItemRect(form.logList()->item(2)).top() - first, 24);
}

struct LogTooltipCase {
    const char* name;
    const char* line;
    bool cut;  // too long for the log's width: it ends in "…" there
};

// Names each case in the output by its name.
void PrintTo(const LogTooltipCase& c, std::ostream* out) {
    *out << c.name;
}

class LogTooltipTest : public Form1Test, public testing::WithParamInterface<LogTooltipCase> {};

TEST_P(LogTooltipTest, ALineCutShortShowsWholeAsItsTooltip) {
    TForm1 form;
    const QString line = QString::fromUtf8(GetParam().line);
    // A short last line, as a report or a run ends: the list then gives every line the log's
    // width and no more, so that a longer one is cut short.
    form.logList()->addItems({line, QString::fromUtf8("情報がありません")});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Any tooltip left from earlier is hidden first, and the test waits until it is gone, so only
    // this hover can make one appear.
    QToolTip::hideText();
    ASSERT_TRUE(ProcessEventsUntil([] { return !QToolTip::isVisible(); }));
    QWidget* viewport = form.logList()->viewport();
    const QRect place = form.logList()->visualItemRect(form.logList()->item(0));

    const QPoint at = place.center();
    // The ToolTip help event is sent straight to the viewport at the first line's centre, as a
    // hover there would.
    QHelpEvent hover(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &hover);

    // A tooltip appears exactly when the line is cut, and never for a line that fits.
    EXPECT_EQ(QToolTip::isVisible(), GetParam().cut);
    if (GetParam().cut) {
        // The text the user reads: a tooltip that looks like markup is shown as markup.
        const QString tip = QToolTip::text();
        EXPECT_EQ(
            Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip,
            line);
    }
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Log, LogTooltipTest,
    testing::Values(
        LogTooltipCase{"ShortLine", "新名[971123-001.j6i]", false},
        LogTooltipCase{
            "LongPath",
            "削除[/media/user/CARD/DCIM/100CAMERA/1997-11-23 1405 012 1024x768 CP500.jpg]", true},
        LogTooltipCase{"LongJapaneseLine",
                       "J6IのRELファイルではありません[デジタルカメラの写真/旅行/京都/INDEX.REL]",
                       true},
        LogTooltipCase{
            "LongLineThatLooksLikeMarkup",
            "旧名[<b>bold</b> <i>names</i> & <br> from another program 1997-11-23.jpg] →", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every report label must place its colon at the same pixel in the log font, so the values after
// it line up.
TEST_F(Form1Test, ReportColonsLineUpInTheLog) {
    TForm1 form;
    const QFontMetrics metrics(form.logList()->font());
    std::vector<int> colonPositions;
    for (const char* line :
         {texts::kReportFileSize, texts::kReportTimeStampLabel, texts::kReportJ6iShotDate,
          texts::kReportDscVersion, texts::kReportHeaderSize, texts::kReportMakerLabel,
          texts::kReportFlashLabel, texts::kReportImageSizeLabel, texts::kReportCameraVersionLabel,
          texts::kReportCameraIdLabel}) {
        const QString text = QString::fromUtf8(line);
        // text.left(-1) returns the whole string when a line has no colon, so such a line is
        // measured in full.
        colonPositions.push_back(metrics.horizontalAdvance(text.left(text.indexOf(u':'))));
    }
    for (int position : colonPositions)
        EXPECT_EQ(position, colonPositions.front());
}

TEST_F(Form1Test, FlatButtonsShowTheirOwnIconsAndTakeNoFocus) {
    TForm1 form;
    const QList<QToolButton*> buttons = form.viewerGroup()->findChildren<QToolButton*>();
    // The viewer group holds 17 tool buttons.
    ASSERT_EQ(buttons.size(), 17);
    std::vector<QImage> images;
    for (QToolButton* button : buttons) {
        const std::string name = button->objectName().toStdString();
        EXPECT_EQ(button->size(), QSize(25, 25)) << name;
        EXPECT_TRUE(button->autoRaise()) << name;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
        const QImage normal = button->icon().pixmap(16, 16).toImage();
        const QImage greyed = button->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull()) << name;
        // The disabled form of each icon must differ from its normal one, so a greyed button can
        // be told apart.
        EXPECT_NE(normal, greyed) << name;
        // Each icon is compared with every earlier one, so no two buttons share an image.
        for (const QImage& other : images)
            EXPECT_NE(normal, other) << name << " repeats an icon";
        images.push_back(normal);
    }
}

TEST_F(Form1Test, ExitButtonsCloseTheWindow) {
    for (const char* name : {"SpeedButton1", "Button1"}) {
        // A fresh window per button, so the count of exits belongs to that button alone.
        TForm1 form;
        int exits = 0;
        form.BeforeExit = [&exits] {
            ++exits;
            return true;
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(Control(form, name), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible()) << name;
        // BeforeExit runs exactly once per exit, even though the window closes.
        EXPECT_EQ(exits, 1) << name;
    }
}

TEST_F(Form1Test, ExitStopsWhenTheWorkBeforeItFails) {
    TForm1 form;
    // A false return from BeforeExit cancels the exit and the window stays open.
    form.BeforeExit = [] { return false; };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.viewerExitButton(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form1Test, ToolbarWindowStartsHiddenAndStaysOnTop) {
    TForm1 form1;
    // The toolbar window is built on the main window's actions.
    TForm2 form2(form1.actions());
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    EXPECT_FALSE(form2.isVisible());
    EXPECT_EQ(form2.windowType(), Qt::Tool);
    EXPECT_TRUE(form2.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form2.slideIntervalBox()->currentIndex(), 2) << "3 seconds";
}

}  // namespace
}  // namespace kadoro
