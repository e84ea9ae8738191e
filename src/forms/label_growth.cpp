// SPDX-License-Identifier: GPL-3.0-or-later
// A layout on a label's parent that places only its growing labels, at once on each text change.
#include "forms/label_growth.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QWidgetItem>

#include <algorithm>
#include <vector>

namespace kadoro {
namespace {

// The parent's other children keep the places they were given; this layout moves only its
// labels. A label's new text invalidates its parent's layout at once (QWidget::updateGeometry),
// which is when the label is given its new width, so that no text is ever cut while a layout
// request waits in the event queue.
class LabelGrowthLayout : public QLayout {
public:
    explicit LabelGrowthLayout(QWidget* parent) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        setSizeConstraint(QLayout::SetNoConstraint);
    }
    ~LabelGrowthLayout() override {
        for (const Entry& entry : entries_)
            delete entry.item;
    }
    LabelGrowthLayout(const LabelGrowthLayout&) = delete;
    LabelGrowthLayout& operator=(const LabelGrowthLayout&) = delete;

    void AddLabel(QLabel& label) {
        addChildWidget(&label);
        entries_.push_back({new QWidgetItem(&label), &label, label.geometry()});
        Place(entries_.back());
        invalidate();
    }

    void addItem(QLayoutItem* item) override {
        // Only AddLabel adds; anything else is not this layout's to place.
        delete item;
    }
    int count() const override { return static_cast<int>(entries_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item
                                             : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = entries_[static_cast<std::size_t>(index)].item;
        entries_.erase(entries_.begin() + index);
        return item;
    }
    // The layout asks nothing of its parent, whose size is set by hand.
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSize() const override { return {0, 0}; }
    Qt::Orientations expandingDirections() const override { return {}; }

    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        PlaceAll();
    }
    void invalidate() override {
        QLayout::invalidate();
        PlaceAll();
    }

private:
    struct Entry {
        QLayoutItem* item;
        QPointer<QLabel> label;
        QRect designed;
    };

    void PlaceAll() {
        for (const Entry& entry : entries_)
            Place(entry);
    }

    static void Place(const Entry& entry) {
        if (entry.label == nullptr) return;
        const int width = std::max(entry.designed.width(), entry.label->sizeHint().width());
        const QRect wanted(entry.designed.topLeft(), QSize(width, entry.designed.height()));
        if (entry.label->geometry() != wanted) entry.label->setGeometry(wanted);
        // Over its neighbours, the whole text shows on the label's own background.
        if (width > entry.designed.width()) entry.label->raise();
    }

    std::vector<Entry> entries_;
};

}  // namespace

void GrowWithText(QLabel& label) {
    QWidget* parent = label.parentWidget();
    if (parent == nullptr) return;
    auto* layout = dynamic_cast<LabelGrowthLayout*>(parent->layout());
    if (layout == nullptr) {
        Q_ASSERT(parent->layout() == nullptr);
        layout = new LabelGrowthLayout(parent);
    }
    label.setAttribute(Qt::WA_TransparentForMouseEvents);
    label.setAutoFillBackground(true);
    layout->AddLabel(label);
}

}  // namespace kadoro
