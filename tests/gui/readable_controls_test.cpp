// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the two windows reads whole at the size the design gives its control: the zoom
// entries, the position labels up to 40000 entries, and the check box captions.
#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <functional>
#include <map>

#include "forms/form1.h"
#include "forms/form2.h"
#include "gui/gui_test.h"

namespace kadoro {
namespace {

// QLineEdit keeps this many pixels free on either side of its text.
constexpr int kLineEditTextMargin = 2;

// Both windows, shown: the toolbar stands where browse mode puts it.
struct Windows {
    // form2 is enabled before it is shown, so its toolbar stands as in browse mode; the result is
    // false if either window is never exposed.
    bool Show() {
        form1.show();
        form2.setEnabled(true);
        form2.show();
        return QTest::qWaitForWindowExposed(&form1) && QTest::qWaitForWindowExposed(&form2);
    }

    // Declared before form2, so it is built first and its actions exist when form2 takes them.
    TForm1 form1;
    TForm2 form2{form1.actions()};
};

class ReadableControlsTest : public GuiTest {};

struct WindowControl {
    const char* name;
    // Picks the control out of shown windows, so one table can name a widget of either form.
    std::function<QWidget*(Windows&)> control;
    QRect designed;  // of a label: its place with a short text
};

void PrintTo(const WindowControl& c, std::ostream* out) {
    *out << c.name;
}

// Both windows' zoom boxes, each run through the same two tests; their designed rect is left empty
// and not read.
const WindowControl kZoomCombos[] = {
    {"MainWindow", [](Windows& w) { return w.form1.zoomBox(); }, {}},
    {"Toolbar", [](Windows& w) { return w.form2.zoomBox(); }, {}},
};

// Each label's designed place as x, y, width and height; the tests assert the label starts there.
const WindowControl kPositionLabels[] = {
    {"MainWindow", [](Windows& w) { return w.form1.positionLabel(); }, {312, 24, 41, 13}},
    {"Toolbar", [](Windows& w) { return w.form2.positionLabel(); }, {400, 10, 41, 13}},
};

// Passes the painting of a view's items on to its delegate, keeping the options of each.
class RecordingDelegate : public QAbstractItemDelegate {
public:
    // Holds a reference only, so the wrapped delegate must outlive this one.
    explicit RecordingDelegate(QAbstractItemDelegate& painter) : painter_(painter) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Keyed by row, so a row painted twice keeps only its latest options.
        painted[index.row()] = option;
        painter_.paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return painter_.sizeHint(option, index);
    }

    // mutable because paint is const.
    mutable std::map<int, QStyleOptionViewItem> painted;

private:
    QAbstractItemDelegate& painter_;
};

// The options with which the view paints each of its items that shows, by row.
std::map<int, QStyleOptionViewItem> PaintedItems(QAbstractItemView& view) {
    // The view's own delegate is put back after a single grab, so the view paints as before once
    // this returns.
    QAbstractItemDelegate* delegate = view.itemDelegate();
    RecordingDelegate recording(*delegate);
    view.setItemDelegate(&recording);
    // grab renders the viewport at once, calling paint for each visible item without running the
    // event loop.
    view.viewport()->grab();
    view.setItemDelegate(delegate);
    // Rows scrolled out of view are missing from the map.
    return recording.painted;
}

class ZoomEntriesTest : public GuiTest, public testing::WithParamInterface<WindowControl> {};

TEST_P(ZoomEntriesTest, EveryEntryFitsTheTextField) {
    Windows windows;
    ASSERT_TRUE(windows.Show());
    // The cast relies on kZoomCombos naming only combo boxes.
    auto* combo = static_cast<QComboBox*>(GetParam().control(windows));
    combo->setEnabled(true);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Asks the style for the edit field of an editable combo, the rect the first check expects the
    // line edit to fill.
    option.editable = true;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    EXPECT_EQ(combo->lineEdit()->geometry(), field);
    const QFontMetrics metrics(combo->lineEdit()->font());
    // The number of zoom entries is fixed here; a change to the list must change this count too.
    ASSERT_EQ(combo->count(), 22);
    for (int item = 0; item < combo->count(); ++item) {
        const QString text = combo->itemText(item);
        // With 2 px kept free on either side, a 60 px field takes text up to 56 px wide.
        EXPECT_LE(metrics.horizontalAdvance(text) + 2 * kLineEditTextMargin, field.width())
            << text.toStdString();
    }
}

TEST_P(ZoomEntriesTest, EveryEntryReadsWholeInTheDropDownList) {
    Windows windows;
    ASSERT_TRUE(windows.Show());
    auto* combo = static_cast<QComboBox*>(GetParam().control(windows));
    combo->setEnabled(true);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // Nothing in the popup is painted before it shows, so wait for that first.
    ASSERT_TRUE(ProcessEventsUntil([list] { return list->isVisible(); }));
    for (int row = 0; row < combo->count(); ++row) {
        const QModelIndex index = list->model()->index(row, combo->modelColumn());
        // Only visible rows are recorded, so each row is scrolled into view before the grab.
        list->scrollTo(index);
        const std::map<int, QStyleOptionViewItem> painted = PaintedItems(*list);
        ASSERT_TRUE(painted.contains(row)) << "row " << row << " never shows";
        const QStyleOptionViewItem& option = painted.at(row);
        const QString text = index.data().toString();
        // The list's delegate keeps this margin on either side and elides what does not fit.
        const int margin = option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                               nullptr, option.widget) +
                           1;
        // The room inside the item, e.g. a 100 px item with a margin of 3 leaves 94 px.
        const int room = option.rect.width() - 2 * margin;
        // elidedText gives the text back unchanged only when it fits in room.
        EXPECT_EQ(option.fontMetrics.elidedText(text, option.textElideMode, room), text)
            << text.toStdString() << " in " << room << " pixels";
    }
    // Closed so the window is destroyed without the popup open.
    combo->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Windows, ZoomEntriesTest, testing::ValuesIn(kZoomCombos),
                         [](const auto& info) { return std::string(info.param.name); });

class PositionLabelTest : public GuiTest, public testing::WithParamInterface<WindowControl> {};

TEST_P(PositionLabelTest, GrowsToItsTextAndBackKeepingItsPlace) {
    Windows windows;
    ASSERT_TRUE(windows.Show());
    auto* label = static_cast<QLabel*>(GetParam().control(windows));
    const QRect designed = GetParam().designed;
    // Asserted first, so the later checks of place compare against a known start.
    ASSERT_EQ(label->geometry(), designed);

    // The widest count, five digits on each side of the slash.
    label->setText(QStringLiteral("40000/40000"));
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    // contentsRect leaves out the frame and margins, so the text must fit inside them.
    EXPECT_GE(label->contentsRect().width(), textWidth) << "the count is cut";
    EXPECT_EQ(label->geometry().topLeft(), designed.topLeft());
    EXPECT_EQ(label->height(), designed.height());

    // A short count brings the label back to its designed rect.
    label->setText(QStringLiteral("3/12"));
    EXPECT_EQ(label->geometry(), designed);
    // Centred, so a short count sits in the middle of the designed width.
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
}

TEST_P(PositionLabelTest, AWideLabelLiesOverItsNeighboursAndLeavesThemTheirClicks) {
    Windows windows;
    ASSERT_TRUE(windows.Show());
    auto* label = static_cast<QLabel*>(GetParam().control(windows));
    label->setText(QStringLiteral("40000/40000"));
    QWidget* parent = label->parentWidget();
    // A point 2 px inside the grown label's right edge, at mid height, where the label reaches
    // over a neighbour.
    const QPoint nearRightEnd(label->geometry().right() - 2, label->geometry().center().y());
    // childAt returns the topmost visible child there that takes mouse events, so it must not be
    // the label.
    QWidget* under = parent->childAt(nearRightEnd);
    ASSERT_NE(under, nullptr) << "the wide label covers a neighbour";
    EXPECT_NE(under, label) << "the neighbour takes the click";

    // Siblings are painted in the order of the parent's children, the last on top.
    EXPECT_TRUE(label->autoFillBackground());
    const QObjectList& siblings = parent->children();
    EXPECT_GT(siblings.indexOf(label), siblings.indexOf(under)) << "the count shows whole";
}

TEST_F(ReadableControlsTest, APositionSetWhileTheWindowIsHiddenShowsWholeOnceShown) {
    // The text is set before the first show; the label must still be wide enough once shown.
    TForm1 form;
    form.positionLabel()->setText(QStringLiteral("40000/40000"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_GE(form.positionLabel()->contentsRect().width(),
              form.positionLabel()->fontMetrics().horizontalAdvance(form.positionLabel()->text()));
    // The same place as the MainWindow row of kPositionLabels.
    EXPECT_EQ(form.positionLabel()->geometry().topLeft(), QPoint(312, 24));
}

INSTANTIATE_TEST_SUITE_P(Windows, PositionLabelTest, testing::ValuesIn(kPositionLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadableControlsTest, EveryCheckBoxCaptionFitsItsControl) {
    Windows windows;
    ASSERT_TRUE(windows.Show());
    QList<QCheckBox*> boxes = windows.form1.findChildren<QCheckBox*>();
    boxes += windows.form2.findChildren<QCheckBox*>();
    // Seven check boxes over both windows; a box added to either form must raise this count.
    ASSERT_EQ(boxes.size(), 7);
    for (QCheckBox* box : boxes) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect caption =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), caption.width())
            << box->objectName().toStdString() << " cuts \"" << box->text().toStdString() << "\"";
        // The caption must start at or after the indicator's width, so the two do not overlap.
        EXPECT_GE(caption.left(),
                  box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box))
            << box->objectName().toStdString() << ": the caption covers the box";
    }
}

}  // namespace
}  // namespace kadoro
