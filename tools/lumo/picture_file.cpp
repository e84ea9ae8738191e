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

namespace kadoro::lumo {
namespace {

// Reads up to size bytes from offset; fewer only at the end of the file or on an error.
QByteArray ReadAt(int fd, qint64 offset, qint64 size) {
    QByteArray bytes(size, '\0');
    qint64 filled = 0;
    while (filled < size) {
        const ssize_t got = ::pread(fd, bytes.data() + filled, static_cast<size_t>(size - filled),
                                    static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

bool IsJ6i(const QByteArray& head) {
    J6iHeader header;
    const auto* first = reinterpret_cast<const std::uint8_t*>(head.constData());
    return ParseJ6iHeader({first, static_cast<std::size_t>(head.size())}, header) ==
           J6iReadResult::Ok;
}

// Where a .J6I file's header ends: its header-size field when that lies within the file and
// not inside the fixed header, else the fixed header's end.
qint64 J6iHeaderEnd(const QByteArray& file) {
    J6iHeader header;
    const auto* first = reinterpret_cast<const std::uint8_t*>(file.constData());
    ParseJ6iHeader({first, kJ6iHeaderSize}, header);  // the caller has checked the header
    const qint64 declared = header.headerSize();
    if (declared >= static_cast<qint64>(kJ6iHeaderSize) && declared < file.size()) return declared;
    return static_cast<qint64>(kJ6iHeaderSize);
}

std::unique_ptr<QIODevice> J6iPicture(int fd, qint64 fileSize) {
    if (fileSize > kMaxJ6iFileSize) return nullptr;
    QByteArray file = ReadAt(fd, 0, fileSize);
    if (file.size() < static_cast<qsizetype>(kJ6iHeaderSize)) return nullptr;
    const qsizetype start = file.indexOf(QByteArrayView("\xFF\xD8", 2), J6iHeaderEnd(file));
    if (start < 0) return nullptr;
    file.remove(0, start);
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(file);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

}  // namespace

std::unique_ptr<QIODevice> OpenPicture(const QByteArray& path) {
    const UniqueFd fd = OpenForReading(std::string(path.constData(), path.size()));
    struct stat facts {};
    if (!fd || ::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return nullptr;
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    if (IsJ6i(ReadAt(fd.get(), 0, static_cast<qint64>(kJ6iHeaderSize)))) {
        return J6iPicture(fd.get(), facts.st_size);
    }
    const int own = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
    if (own < 0) return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(own, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(own);
        return nullptr;
    }
    return file;
}

}  // namespace kadoro::lumo
