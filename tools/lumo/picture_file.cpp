// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a file's picture bytes: a plain file as it is, a .J6I file past its header.
#include "picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>

#include <string>

#include "platform/file_opening.h"
#include "readers/j6i_header.h"
#include "readers/j6i_picture.h"

namespace kadoro::lumo {
namespace {

// Reads up to size bytes from offset; fewer only at the end of the file or on an error.
QByteArray ReadAt(int fd, qint64 offset, qint64 size) {
    // The buffer starts at the full size and is cut back at the end to what was really read.
    QByteArray bytes(size, '\0');
    qint64 filled = 0;
    while (filled < size) {
        // pread leaves the file offset where it was and may return fewer bytes than asked, hence
        // the loop over the rest.
        const ssize_t got = ::pread(fd, bytes.data() + filled, static_cast<size_t>(size - filled),
                                    static_cast<off_t>(offset + filled));
        // An interrupted read is tried again; 0 (end of file) or any other error ends the loop
        // with what was read so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

// Judged only from the first kJ6iHeaderSize bytes; a shorter file gives ParseJ6iHeader the shorter
// head.
bool IsJ6i(const QByteArray& head) {
    J6iHeader header;
    const auto* first = reinterpret_cast<const std::uint8_t*>(head.constData());
    return ParseJ6iHeader({first, static_cast<std::size_t>(head.size())}, header) ==
           J6iReadResult::Ok;
}

std::unique_ptr<QIODevice> J6iPicture(int fd, qint64 fileSize) {
    // The size cap is checked before the whole file is read into memory.
    if (fileSize > kMaxJ6iFileSize) return nullptr;
    QByteArray file = ReadAt(fd, 0, fileSize);
    // A file that shrank below a header since fstat gives nothing.
    if (file.size() < static_cast<qsizetype>(kJ6iHeaderSize)) return nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
    const auto headerEnd =
        static_cast<qsizetype>(J6iHeaderEnd({bytes, static_cast<std::size_t>(file.size())}));
    // For example, with a header ending at 512 and the first FF D8 at 600, the 600 bytes before it
    // are removed, so the buffer starts at the JPEG start marker.
    const qsizetype start = file.indexOf(QByteArrayView("\xFF\xD8", 2), headerEnd);
    if (start < 0) return nullptr;
    file.remove(0, start);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(file);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

}  // namespace

std::unique_ptr<QIODevice> OpenPicture(const QByteArray& path, PictureFile* kind) {
    PictureFile found = PictureFile::Unopened;
    // what points at the caller's kind or at a local, so the steps below can set it whether or not
    // kind was given.
    PictureFile& what = kind != nullptr ? *kind : found;
    what = PictureFile::Unopened;
    const UniqueFd fd = OpenForReading(std::string(path.constData(), path.size()));
    struct stat facts {};
    // Directories, FIFOs and devices are refused along with files that are gone.
    if (!fd || ::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return nullptr;
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    // Once the header says J6i, kind stays J6i even when J6iPicture then finds no JPEG data and
    // returns nothing.
    if (IsJ6i(ReadAt(fd.get(), 0, static_cast<qint64>(kJ6iHeaderSize)))) {
        what = PictureFile::J6i;
        return J6iPicture(fd.get(), facts.st_size);
    }
    // fd closes its own descriptor on return, so QFile gets a close-on-exec duplicate. The
    // duplicate shares the file offset, which ReadAt's pread calls left untouched, so QFile reads
    // from the start.
    const int own = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
    if (own < 0) return nullptr;
    auto file = std::make_unique<QFile>();
    // QFile did not take the duplicate, so it is closed here.
    if (!file->open(own, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(own);
        return nullptr;
    }
    what = PictureFile::Other;
    return file;
}

}  // namespace kadoro::lumo
