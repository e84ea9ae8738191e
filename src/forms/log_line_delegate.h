// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the log list's lines at a fixed line height, as the design spaces them, and shows a line
// that the list's width cuts short in full as its tooltip.
#pragma once

#include <QStyledItemDelegate>

namespace kadoro {

class LogLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    LogLineDelegate(int lineHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The tooltip of a line that ends in "…" is the whole line; a line shown whole has none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    int lineHeight_;
};

}  // namespace kadoro
