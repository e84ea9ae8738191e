// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the bytes of a file that hold its picture, .J6I files included.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <memory>

namespace kadoro::lumo {

// A .J6I file larger than this is not read into memory.
inline constexpr qint64 kMaxJ6iFileSize = 64 * 1024 * 1024;

// What kind of file OpenPicture found at a path.
enum class PictureFile {
    Unopened,  // gone, unreadable, or no regular file
    J6i,       // a .J6I file, known by its header
    Other,
};

// The picture in the regular file at path (native bytes, as sent): a .J6I file's JPEG data from
// the first start marker FF D8 at or after its header's end, any other file whole. Nothing when
// the file cannot be opened, is not a regular file, or is a .J6I file without JPEG data. kind,
// when given, receives what the file is.
std::unique_ptr<QIODevice> OpenPicture(const QByteArray& path, PictureFile* kind = nullptr);

}  // namespace kadoro::lumo
