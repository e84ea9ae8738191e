// SPDX-License-Identifier: GPL-3.0-or-later
// The folder panel's handlers: drive changes, entering folders, the file list and its masks, new
// folders and the swap.
#include "folders/folder_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

#include "common/display_text.h"
#include "common/system_texts.h"
#include "folders/folder_list_items.h"
#include "folders/source_file_list.h"
#include "folders/volumes.h"
#include "forms/form1.h"
#include "forms/message_boxes.h"
#include "platform/file_operations.h"
#include "platform/folder_listing.h"
#include "platform/path_text.h"

namespace kadoro {
namespace {

// Drive box items carry their root's native bytes under this role, so every lookup compares those
// bytes and never the display text, which PathForDisplay may have changed.
constexpr int kRootRole = Qt::UserRole;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QString Shown(const std::string& native) {
    return QString::fromStdString(PathForDisplay(native));
}

// The folder the program was started in; a root when it cannot be told.
std::string ProcessFolder() {
    // Trailing separators are dropped so the start folder has the same form as the folders the
    // pairs keep. An answer that is not absolute falls back to a lone separator.
    const std::string current = CurrentFolder();
    return IsAbsolutePath(current) ? WithoutTrailingSeparators(current)
                                   : std::string(1, kFolderSeparator);
}

}  // namespace

// The aggregates fill drives, folders, folder, root and isSource in that order. roots_ is declared
// last, so it is listed before the body runs, and both VolumeOf and FillDriveList below read it.
FolderPanel::FolderPanel(TForm1& form, SourceFileList& files, MessageBoxes& boxes)
    : form_(form),
      files_(files),
      boxes_(boxes),
      source_{form.sourceDriveBox(), form.sourceFolderList(), {}, {}, true},
      destination_{form.destinationDriveBox(), form.destinationFolderList(), {}, {}, false},
      roots_(ListVolumeRoots()) {
    PrepareFolderList(*form.sourceFolderList());
    PrepareFolderList(*form.destinationFolderList());

    // Both boxes start on the volume holding the start folder, and both pairs enter that folder.
    const std::string start = ProcessFolder();
    FillDriveList(*form.sourceDriveBox(), VolumeOf(start, roots_));
    FillDriveList(*form.destinationDriveBox(), VolumeOf(start, roots_));
    for (Pair* pair : {&source_, &destination_}) {
        // A non-zero error code means the entry failed. Recover then walks up without showing a
        // message, because no window is up yet.
        if (EnterFolder(*pair, start)) Recover(*pair, start);
    }
    // toggled only fires on a change, so the name field and button are set once here to match the
    // box's initial state.
    SwitchNewFolderControls();

    // A user pick runs ChangeDrive through this signal. SelectRoot with notify unset blocks it, so
    // Show can move the box without running the handler again.
    connect(form.sourceDriveBox(), &QComboBox::currentIndexChanged, this,
            &FolderPanel::SourceDriveChosen);
    connect(form.destinationDriveBox(), &QComboBox::currentIndexChanged, this,
            &FolderPanel::DestinationDriveChosen);
    connect(form.sourceFolderList(), &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ActivateFolderItem(source_, item); });
    connect(form.destinationFolderList(), &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ActivateFolderItem(destination_, item); });
    connect(form.viewerFilesBox(), &QCheckBox::toggled, this, &FolderPanel::SwitchFileMask);
    connect(form.newFolderBox(), &QCheckBox::toggled, this, &FolderPanel::SwitchNewFolderControls);
    connect(form.createFolderButton(), &QPushButton::clicked, this, &FolderPanel::MakeNewFolder);
    connect(form.swapFoldersButton(), &QPushButton::clicked, this, &FolderPanel::SwapFolders);
    connect(form.selectAllButton(), &QPushButton::clicked, this, &FolderPanel::SelectAllFiles);
    connect(form.selectNoneButton(), &QPushButton::clicked, this, &FolderPanel::SelectNoFiles);
    // Enter in the name field, and presses on the drive boxes, reach eventFilter.
    form.newFolderNameEdit()->installEventFilter(this);
    form.sourceDriveBox()->installEventFilter(this);
    form.destinationDriveBox()->installEventFilter(this);
}

std::string FolderPanel::SourceFolder() const {
    return source_.folder;
}
std::string FolderPanel::DestinationFolder() const {
    return destination_.folder;
}
std::string FolderPanel::SourceDrive() const {
    return SelectedRoot(*source_.drives);
}
std::string FolderPanel::DestinationDrive() const {
    return SelectedRoot(*destination_.drives);
}

bool FolderPanel::SetSourceDrive(const std::string& root) {
    return SetDrive(source_, root);
}
bool FolderPanel::SetDestinationDrive(const std::string& root) {
    return SetDrive(destination_, root);
}
bool FolderPanel::SetSourceFolder(const std::string& folder) {
    return SetFolder(source_, folder);
}
bool FolderPanel::SetDestinationFolder(const std::string& folder) {
    return SetFolder(destination_, folder);
}

void FolderPanel::RereadFileList() {
    // Only the files are listed again. On failure, Recover first retries the same folder, which
    // re-reads its subfolders too, and then walks up to its parents.
    if (const std::error_code error = files_.Read(source_.folder)) {
        InformFolderError(source_.folder, error);
        Recover(source_, source_.folder);
    }
}

void FolderPanel::SourceDriveChosen() {
    ChangeDrive(source_);
}
void FolderPanel::DestinationDriveChosen() {
    ChangeDrive(destination_);
}

void FolderPanel::SelectAllFiles() {
    files_.MarkAll();
}

void FolderPanel::SelectNoFiles() {
    files_.UnmarkAll();
}

void FolderPanel::SwitchFileMask() {
    // The mask is stored before the reread, so this listing and every later ReadFolder of the
    // source use the new one.
    files_.SetMask(form_.viewerFilesBox()->isChecked() ? texts::kViewerMask : texts::kStandardMask);
    RereadFileList();
}

void FolderPanel::SwitchNewFolderControls() {
    const bool on = form_.newFolderBox()->isChecked();
    form_.newFolderNameEdit()->setEnabled(on);
    form_.createFolderButton()->setEnabled(on);
}

void FolderPanel::MakeNewFolder() {
    // Taken before entering the new folder, because EnterFolder overwrites destination_.folder.
    const bool sameFolders = destination_.folder == source_.folder;
    // The typed name is taken as it stands: an empty or taken name fails to be made.
    const std::string path = JoinFolderPath(
        destination_.folder, QFile::encodeName(form_.newFolderNameEdit()->text()).toStdString());
    if (!MakeFolder(path)) {
        boxes_.Inform(&form_, Text(texts::kCannotMakeFolder));
        return;
    }
    if (const std::error_code error = EnterFolder(destination_, path)) {
        InformFolderError(path, error);
        // The failed entry changed nothing, so destination_.folder is still the parent the folder
        // was made in.
        Recover(destination_, destination_.folder);
    }
    // Unchecking fires toggled, which disables the name field and button through
    // SwitchNewFolderControls.
    form_.newFolderBox()->setChecked(false);
    // When both pairs showed the same folder, the source list is read again so that it lists the
    // new subfolder. The source stays where it was.
    if (sameFolders) {
        if (const std::error_code error = EnterFolder(source_, source_.folder)) {
            InformFolderError(source_.folder, error);
            Recover(source_, source_.folder);
        }
    }
}

void FolderPanel::SwapFolders() {
    // Copies are taken before anything moves, because the box changes and EnterFolder below both
    // overwrite the pairs' folders.
    const std::string destinationFolder = destination_.folder;
    const std::string sourceFolder = source_.folder;
    const std::string sourceRoot = SelectedRoot(*source_.drives);
    const std::string destinationRoot = SelectedRoot(*destination_.drives);
    // With notify set, each box change runs ChangeDrive, which may show the new volume's kept
    // folder or refuse a volume that cannot be read. When the roots are equal, nothing happens.
    SelectRoot(*source_.drives, destinationRoot, true);
    SelectRoot(*destination_.drives, sourceRoot, true);
    for (auto [pair, folder] :
         {std::pair{&destination_, sourceFolder}, std::pair{&source_, destinationFolder}}) {
        // The exact swapped folders are entered last, the destination first. After a failure,
        // Recover starts from whatever folder the pair is on by then.
        if (const std::error_code error = EnterFolder(*pair, folder)) {
            InformFolderError(folder, error);
            Recover(*pair, pair->folder);
        }
    }
}

bool FolderPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.newFolderNameEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MakeNewFolder();
            // Returning true consumes the key, so the field does nothing more with it.
            return true;
        }
    }
    // Volumes come and go (memory cards); a drive box lists them as they are when it opens.
    if ((watched == form_.sourceDriveBox() || watched == form_.destinationDriveBox()) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        // The event is not consumed, so the box still opens. The refill blocks signals and keeps
        // each box's current root.
        RefreshDriveLists();
    }
    return QObject::eventFilter(watched, event);
}

void FolderPanel::ChangeDrive(Pair& pair) {
    // previous is the volume the pair is on. The box itself already shows the new choice.
    const std::string previous = pair.root;
    const std::string root = SelectedRoot(*pair.drives);
    // An empty root means no item is current. An unchanged root is what happens when the box is
    // set back after a refusal.
    if (root.empty() || root == previous) return;
    // The volume's kept folder, or the nearest parent of it on the volume that can still be read.
    auto kept = keptFolders_.find(root);
    std::string folder = kept != keptFolders_.end() ? kept->second : root;
    FolderContents contents;
    if (IsVolumeMounted(root)) {
        // This walks up from the kept folder until one can be read. For example, an unreadable
        // "/media/card/DCIM" is followed by "/media/card", where it stops at the root even if that
        // fails too.
        for (;;) {
            contents = ReadFolder(pair, folder);
            if (!contents.error || folder == root || FolderOf(folder) == folder) break;
            folder = FolderOf(folder);
        }
    }
    // The mount is checked again, because an unmounted volume leaves contents with no error.
    if (!IsVolumeMounted(root) || contents.error) {
        boxes_.Inform(&form_, Text(texts::kDriveInaccessible));
        // Setting the box back runs this handler again, which finds the volume unchanged.
        SelectRoot(*pair.drives, previous, true);
        return;
    }
    // Show records the folder as the volume's kept folder, so coming back to this volume lands
    // here.
    Show(pair, folder, contents);
}

bool FolderPanel::SetDrive(Pair& pair, const std::string& root) {
    // A root that is not listed gets a single refresh of the lists before it is refused.
    if (pair.drives->findData(QByteArray::fromStdString(root), kRootRole) < 0) RefreshDriveLists();
    if (pair.drives->findData(QByteArray::fromStdString(root), kRootRole) < 0) {
        boxes_.Inform(&form_, Text(texts::kDriveInaccessible));
        return false;
    }
    // notify is set, so ChangeDrive runs just as for a user pick. Success is judged afterwards by
    // pair.root, which stays on the old volume when ChangeDrive refuses and sets the box back.
    SelectRoot(*pair.drives, root, true);
    return pair.root == root;
}

bool FolderPanel::SetFolder(Pair& pair, const std::string& folder) {
    // A relative path is refused before anything is read. Stripping trailing separators makes
    // "/media/card/" match the form "/media/card" that the pairs and kept folders use.
    if (!IsAbsolutePath(folder)) return false;
    return !EnterFolder(pair, WithoutTrailingSeparators(folder));
}

void FolderPanel::ActivateFolderItem(Pair& pair, QListWidgetItem* item) {
    if (item == nullptr) return;
    const std::string folder = FolderOfItem(*item);
    // Activating the folder already shown is ignored, so it is not read again.
    if (folder == pair.folder) return;
    if (const std::error_code error = EnterFolder(pair, folder)) {
        InformFolderError(folder, error);
        Recover(pair, pair.folder);
    }
}

FolderPanel::FolderContents FolderPanel::ReadFolder(const Pair& pair,
                                                    const std::string& folder) const {
    FolderContents contents;
    FolderListing subFolders = ListSubFolders(folder);
    // When the subfolders fail, the result is returned with empty lists.
    if (subFolders.error) {
        contents.error = subFolders.error;
        return contents;
    }
    contents.subFolders = std::move(subFolders.names);
    if (pair.isSource) {
        // Only the source lists files, through the current mask. A file listing error also makes
        // the whole folder count as unreadable, while the destination's files stay empty.
        FolderListing files = ListFolderFiles(folder, files_.mask());
        contents.error = files.error;
        contents.files = std::move(files.names);
    }
    return contents;
}

std::error_code FolderPanel::EnterFolder(Pair& pair, const std::string& folder) {
    const FolderContents contents = ReadFolder(pair, folder);
    // On failure nothing changes: the pair, its lists and its box keep the previous folder. A zero
    // code means success.
    if (!contents.error) Show(pair, folder, contents);
    return contents.error;
}

void FolderPanel::Show(Pair& pair, const std::string& folder, const FolderContents& contents) {
    // The volume is worked out from roots_ as they are now. It is kept per volume so that
    // ChangeDrive can return to this folder.
    const std::string root = VolumeOf(folder, roots_);
    pair.folder = folder;
    pair.root = root;
    keptFolders_[root] = folder;
    FillFolderList(*pair.folders, root, folder, contents.subFolders);
    // notify is unset, so the box follows the folder without re-entering ChangeDrive.
    SelectRoot(*pair.drives, root, false);
    if (pair.isSource) files_.Show(folder, contents.files);
}

void FolderPanel::Recover(Pair& pair, const std::string& from) {
    // An empty start becomes the separator. Each failed entry steps to FolderOf, and when FolderOf
    // gives back the same string, the top has been reached.
    std::string folder = from.empty() ? std::string(1, kFolderSeparator) : from;
    while (EnterFolder(pair, folder)) {
        if (FolderOf(folder) == folder) {
            // Nothing on the way up can be read; show nothing rather than a stale folder.
            pair.folders->clear();
            if (pair.isSource) files_.Clear();
            return;
        }
        folder = FolderOf(folder);
    }
}

void FolderPanel::InformFolderError(const std::string& folder, std::error_code error) {
    // A missing path, or one that is not a folder, gets the not-found text with only the folder.
    // Any other error also shows the system's message.
    const bool gone =
        error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
    const QString text = gone ? Text(texts::kFolderNotFound).arg(Shown(folder))
                              : Text(texts::kFolderUnreadable)
                                    .arg(Shown(folder), QString::fromStdString(error.message()));
    boxes_.Inform(&form_, text);
}

std::string FolderPanel::SelectedRoot(const QComboBox& drives) const {
    // With no current item, the data is invalid and the root comes back empty.
    return drives.currentData(kRootRole).toByteArray().toStdString();
}

void FolderPanel::SelectRoot(QComboBox& drives, const std::string& root, bool notify) {
    int index = drives.findData(QByteArray::fromStdString(root), kRootRole);
    if (index < 0) {
        RefreshDriveLists();
        index = drives.findData(QByteArray::fromStdString(root), kRootRole);
    }
    // A root still missing after one refresh, or one already current, leaves the box alone.
    if (index < 0 || index == drives.currentIndex()) return;
    // A null blocker blocks nothing, so currentIndexChanged reaches ChangeDrive only when notify
    // is set.
    const QSignalBlocker blocker(notify ? nullptr : &drives);
    drives.setCurrentIndex(index);
}

void FolderPanel::RefreshDriveLists() {
    // The roots are listed again, and each box is refilled keeping its current root, even a root
    // that has gone.
    roots_ = ListVolumeRoots();
    FillDriveList(*source_.drives, SelectedRoot(*source_.drives));
    FillDriveList(*destination_.drives, SelectedRoot(*destination_.drives));
}

void FolderPanel::FillDriveList(QComboBox& drives, const std::string& keep) {
    // Blocking stops clear, addItem and setCurrentIndex from firing currentIndexChanged and so
    // running ChangeDrive mid-refill.
    const QSignalBlocker blocker(&drives);
    drives.clear();
    std::vector<std::string> shown = roots_;
    // A volume that went away stays listed while a pair is on it, so the box never lies.
    if (!keep.empty() && std::find(shown.begin(), shown.end(), keep) == shown.end()) {
        shown.push_back(keep);
        std::sort(shown.begin(), shown.end());
    }
    for (const std::string& root : shown) {
        drives.addItem(Shown(root), QByteArray::fromStdString(root));
    }
    // An empty or missing keep gives index -1, which leaves no item current.
    drives.setCurrentIndex(drives.findData(QByteArray::fromStdString(keep), kRootRole));
}

}  // namespace kadoro
