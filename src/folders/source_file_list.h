// SPDX-License-Identifier: GPL-3.0-or-later
// The source file list: the files of the source folder that its mask lets through, with their
// native names, which of them are marked, and the current entry; shown by the main window's
// file list, whose selection is the marks.
#pragma once

#include <QObject>

#include <string>
#include <system_error>
#include <vector>

#include "convert/run_driver.h"

class QListWidget;

namespace kadoro {

class SourceFileList : public QObject {
    Q_OBJECT

public:
    // Takes over the widget that shows the list, whose rows then all have one height.
    SourceFileList(QListWidget& view, std::string mask);

    // The folder listed last; empty before the first.
    const std::string& folder() const { return folder_; }
    const std::string& mask() const { return mask_; }

    // The mask of the next listing, such as "*.J6I;*.REL;*.JPG".
    void SetMask(std::string mask) { mask_ = std::move(mask); }
    // Lists the folder's files through the mask; nothing is marked afterwards. On failure the
    // list stays as it was.
    std::error_code Read(const std::string& folder);
    // Shows names (native bytes, in the listing's order) as the folder's files, nothing marked.
    void Show(const std::string& folder, const std::vector<std::string>& names);
    // Shows nothing, as for a folder that cannot be read.
    void Clear();

    int count() const;
    // The native name of a row, even when its bytes are no valid text; empty for no row.
    std::string NameAt(int row) const;
    // The row's file in the folder listed.
    std::string PathAt(int row) const;
    // Whether the viewer's steps pass over the row's file (an index file, .REL).
    bool StepsOverAt(int row) const;
    // Every file with its mark, in the list's order.
    std::vector<FileListEntry> Entries() const;

    bool IsMarked(int row) const;
    bool AnyMarked() const;
    void ToggleMark(int row);
    void MarkAll();
    void UnmarkAll();

    // The current entry: -1 when there is none.
    int currentRow() const;
    // Scrolls the list so that the row is its top row, leaving marks and current entry alone.
    void RevealAtTop(int row);

signals:
    // The list was filled anew with count files.
    void filled(int count);
    // The current entry moved.
    void currentRowChanged(int row);
    // The current entry was double-clicked or Enter was pressed on the list.
    void openRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget& view_;
    std::string folder_;
    std::string mask_;
};

}  // namespace kadoro
