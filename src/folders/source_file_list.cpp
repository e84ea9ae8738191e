// SPDX-License-Identifier: GPL-3.0-or-later
// The source file list over its widget: names filled in one go, native bytes kept per row.
#include "folders/source_file_list.h"

#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QStringList>

#include "common/display_text.h"
#include "platform/folder_listing.h"
#include "platform/path_text.h"
#include "readers/camera_file_kinds.h"

namespace kadoro {
namespace {

// Set only on items whose text does not give back the name's bytes.
constexpr int kNativeNameRole = Qt::UserRole;

}  // namespace

// The mask is kept for Read, and FolderPanel reads it back through mask() for its own listings.
SourceFileList::SourceFileList(QListWidget& view, std::string mask)
    : view_(view), mask_(std::move(mask)) {
    // Every row has the same height; telling the view so spares it measuring thousands of rows.
    view.setUniformItemSizes(true);
    // The view's row changes are passed on as this list's own signal. A double click becomes
    // openRequested, and the clicked item is dropped.
    connect(&view, &QListWidget::currentRowChanged, this, &SourceFileList::currentRowChanged);
    connect(&view, &QListWidget::itemDoubleClicked, this, &SourceFileList::openRequested);
    view.installEventFilter(this);
}

bool SourceFileList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter asks to open the current entry. Returning true keeps the view from handling the
        // key itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit openRequested();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

std::error_code SourceFileList::Read(const std::string& folder) {
    FolderListing listing = ListFolderFiles(folder, mask_);
    // On failure Show is not called, so the rows, marks and folder_ stay as they were.
    if (!listing.error) Show(folder, listing.names);
    return listing.error;
}

void SourceFileList::Show(const std::string& folder, const std::vector<std::string>& names) {
    // folder_ is set first, so PathAt joins the new rows with this folder.
    folder_ = folder;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    std::vector<int> lossy;
    for (const std::string& name : names) {
        texts.push_back(QString::fromStdString(NameForDisplay(name)));
        // If encoding the display text back does not give the name's bytes, the row is recorded as
        // lossy. Its native bytes are then stored so that NameAt still returns the real name.
        if (QFile::encodeName(texts.back()) != QByteArray::fromStdString(name)) {
            lossy.push_back(static_cast<int>(texts.size()) - 1);
        }
    }
    // One insertion of all names, with painting held off meanwhile.
    view_.setUpdatesEnabled(false);
    view_.clear();
    view_.addItems(texts);
    // The rows recorded while building texts match the view's rows, because the view was cleared
    // and addItems keeps the order.
    for (const int row : lossy) {
        view_.item(row)->setData(kNativeNameRole,
                                 QByteArray::fromStdString(names[static_cast<std::size_t>(row)]));
    }
    view_.setUpdatesEnabled(true);
    emit filled(view_.count());
}

void SourceFileList::Clear() {
    // Only the rows go; folder_ keeps the folder listed last.
    view_.clear();
}

int SourceFileList::count() const {
    return view_.count();
}

std::string SourceFileList::NameAt(int row) const {
    const QListWidgetItem* item = view_.item(row);
    // A row out of range gives an empty name.
    if (item == nullptr) return {};
    const QVariant native = item->data(kNativeNameRole);
    if (native.isValid()) return native.toByteArray().toStdString();
    // Rows without stored bytes passed the round-trip check in Show, so encoding their text gives
    // back the name.
    return QFile::encodeName(item->text()).toStdString();
}

std::string SourceFileList::PathAt(int row) const {
    return JoinFolderPath(folder_, NameAt(row));
}

bool SourceFileList::StepsOverAt(int row) const {
    const std::optional<CameraFileKind> kind = CameraFileKindOf(NameAt(row));
    // A file of no known kind is never stepped over. Otherwise the kind's row decides.
    return kind && RowOf(*kind).viewerStepsOver;
}

std::vector<FileListEntry> SourceFileList::Entries() const {
    std::vector<FileListEntry> entries;
    entries.reserve(static_cast<std::size_t>(view_.count()));
    for (int row = 0; row < view_.count(); ++row)
        entries.push_back({NameAt(row), IsMarked(row)});
    return entries;
}

bool SourceFileList::IsMarked(int row) const {
    const QListWidgetItem* item = view_.item(row);
    // The marks are the view's selection. A row out of range counts as unmarked.
    return item != nullptr && item->isSelected();
}

bool SourceFileList::AnyMarked() const {
    return !view_.selectedItems().isEmpty();
}

void SourceFileList::ToggleMark(int row) {
    // A row out of range is ignored.
    if (QListWidgetItem* item = view_.item(row)) item->setSelected(!item->isSelected());
}

void SourceFileList::MarkAll() {
    view_.selectAll();
}

void SourceFileList::UnmarkAll() {
    view_.clearSelection();
}

int SourceFileList::currentRow() const {
    return view_.currentRow();
}

void SourceFileList::RevealAtTop(int row) {
    if (QListWidgetItem* item = view_.item(row))
        view_.scrollToItem(item, QAbstractItemView::PositionAtTop);
}

}  // namespace kadoro
