// SPDX-License-Identifier: GPL-3.0-or-later
// Folder list items with their folder strings and depth, and a delegate that indents by depth.
#include "folders/folder_list_items.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <QStyledItemDelegate>

#include "common/display_text.h"
#include "platform/path_text.h"

namespace kadoro {
namespace {

// Fills a QListWidget with the folders from a volume root down to the current folder, then that
// folder's sub-folders one level deeper. Each item keeps its folder path as raw bytes under one
// user role and its depth under the next, so FolderOfItem gives back the native path whatever the
// shown text. The delegate set by PrepareFolderList reads the depth to shift each item's painting
// and widen its size hint.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
// Each depth level shifts an item 10 pixels right: an item at depth 3 starts 30 pixels in.
constexpr int kIndentPixels = 10;

class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves, so the icon and text start later while the right edge stays
        // put.
        indented.rect.adjust(Indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

private:
    static int Indent(const QModelIndex& index) {
        return index.data(kDepthRole).toInt() * kIndentPixels;
    }
};

// A folder's name, or the volume root's path, as the list shows it.
QString ShownText(const std::string& nameOrRoot) {
    return QString::fromStdString(PathForDisplay(nameOrRoot));
}

QListWidgetItem* MakeItem(const QString& text, const std::string& folder, int depth,
                          const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, text);
    item->setData(kFolderRole, QByteArray::fromStdString(folder));
    item->setData(kDepthRole, depth);
    return item;
}

// The folders from root down to folder, each with its shown name.
std::vector<std::pair<std::string, std::string>> ChainFromRoot(const std::string& root,
                                                               const std::string& folder) {
    // The root heads the chain at depth 0, shown by its whole path rather than a bare name.
    std::vector<std::pair<std::string, std::string>> chain{{root, root}};
    std::string path = root;
    for (const std::string& name : FolderNamesBelow(root, folder)) {
        path = JoinFolderPath(path, name);
        chain.emplace_back(path, name);
    }
    return chain;
}

}  // namespace

void PrepareFolderList(QListWidget& list) {
    list.setItemDelegate(new IndentingDelegate(&list));
    // Size hints differ with depth, so the list must not assume one item's size fits all.
    list.setUniformItemSizes(false);
}

void FillFolderList(QListWidget& list, const std::string& root, const std::string& folder,
                    const std::vector<std::string>& subFolders) {
    const QIcon openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    const auto chain = ChainFromRoot(root, folder);
    list.setUpdatesEnabled(false);
    list.clear();
    int depth = 0;
    for (const auto& [path, name] : chain) {
        list.addItem(MakeItem(ShownText(name), path, depth++, openIcon));
    }
    // The chain always holds at least the root, so its last item, folder itself, exists and is
    // taken before the sub-folders follow it.
    QListWidgetItem* current = list.item(list.count() - 1);
    for (const std::string& name : subFolders) {
        // Every sub-folder sits one level below folder: for a chain of 3 entries, depths 0 to 2,
        // depth is now 3.
        list.addItem(MakeItem(ShownText(name), JoinFolderPath(folder, name), depth, closedIcon));
    }
    list.setCurrentItem(current);
    list.setUpdatesEnabled(true);
}

std::string FolderOfItem(const QListWidgetItem& item) {
    return item.data(kFolderRole).toByteArray().toStdString();
}

}  // namespace kadoro
