// SPDX-License-Identifier: GPL-3.0-or-later
// The log list's fixed line height and the tooltips of its cut lines.
#include "forms/log_line_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace kadoro {
namespace {

// Whether the style draws the item's text whole; it cuts the text short where it is wider than
// the text's place less a margin on either side.
bool TextShownWhole(const QStyleOptionViewItem& item) {
    const QWidget* widget = item.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    return item.fontMetrics.horizontalAdvance(item.text) <= place.width() - 2 * margin;
}

// A tooltip that looks like markup is shown as markup; a line that does (a file name with tags
// in it) is escaped so that it shows as it stands.
QString TooltipOf(const QString& line) {
    if (!Qt::mightBeRichText(line)) return line;
    return QStringLiteral("<p style='white-space:pre'>") + line.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace

LogLineDelegate::LogLineDelegate(int lineHeight, QObject* parent)
    : QStyledItemDelegate(parent), lineHeight_(lineHeight) {}

QSize LogLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), lineHeight_};
}

bool LogLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip ||
        !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (TextShownWhole(item)) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), TooltipOf(item.text), view->viewport(), option.rect);
    }
    return true;
}

}  // namespace kadoro
