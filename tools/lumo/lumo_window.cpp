// SPDX-License-Identifier: GPL-3.0-or-later
// lumo's window.
#include "lumo_window.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/display_text.h"
#include "common/format_text.h"
#include "common/system_texts.h"
#include "image_view.h"
#include "macro.h"
#include "picture_decoder.h"
#include "picture_file.h"
#include "shown_size.h"
#include "window_rect_clamp.h"

namespace kadoro::lumo {
namespace {

QByteArray RectText(int left, int top, int width, int height) {
    return QByteArray::number(left) + ',' + QByteArray::number(top) + ',' +
           QByteArray::number(width) + ',' + QByteArray::number(height);
}

// The available geometry of every screen, the primary screen's first.
QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) areas.append(screen->availableGeometry());
    }
    return areas;
}

// What lumo shows in place of a picture: the system's own words for what is wrong with the file,
// which name it. A .J6I file holds no JPEG picture it can show; any other file that opens, a
// .REL index among them, is of another format.
QString UnshownFileText(const QByteArray& path, PictureFile kind) {
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const std::string name = NameForDisplay(std::string_view(base.constData(), base.size()));
    const char* format = texts::kJpegFormatDiffers;
    if (kind == PictureFile::Unopened) format = texts::kRelCannotOpen;
    if (kind == PictureFile::J6i) format = texts::kJ6iNoPicture;
    return QString::fromStdString(FormatText(format, name.c_str()));
}

}  // namespace

LumoWindow::LumoWindow(const TraceWriter& trace)
    : trace_(trace), scroll_(new QScrollArea(this)), view_(new ImageView) {
    setObjectName(QStringLiteral("LUMO"));
    setWindowTitle(QStringLiteral("LUMO"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(view_);

    refitTimer_.setSingleShot(true);
    refitTimer_.setInterval(0);
    connect(&refitTimer_, &QTimer::timeout, this, [this] { ShowCurrentFile(false); });
    connect(view_, &ImageView::NewFilePainted, this, [this] { trace_.Write("painted", path_); });
}

void LumoWindow::Execute(const QByteArray& macro) {
    trace_.Write("macro", macro);
    const Macro parsed = ParseMacro(macro);
    if (const auto* open = std::get_if<FileOpen>(&parsed)) {
        OpenFile(open->path);
    } else if (const auto* zoom = std::get_if<ZoomRate>(&parsed)) {
        SetZoom(zoom->percent);
    } else if (const auto* rotate = std::get_if<Rotate>(&parsed)) {
        Turn(rotate->left ? 3 : 1);
    } else if (const auto* place = std::get_if<SetWindowPos>(&parsed)) {
        PlaceFrame(
            RequestedRect{place->values[1], place->values[2], place->values[3], place->values[4]});
    }
}

std::optional<ViewerWindow> LumoWindow::FindWindow() {
    trace_.Write("window", "find");
    if (!isVisible()) return std::nullopt;
    return Id();
}

std::optional<WindowRect> LumoWindow::WindowRectOf(ViewerWindow window) {
    trace_.Write("window", "get-rect");
    if (!IsThisWindow(window)) return std::nullopt;
    const QRect frame = frameGeometry();
    return WindowRect{frame.left(), frame.top(), frame.left() + frame.width(),
                      frame.top() + frame.height()};
}

void LumoWindow::SetWindowRect(ViewerWindow window, const RequestedRect& rect) {
    trace_.Write("window", "set-rect " + RectText(rect.left, rect.top, rect.width, rect.height));
    if (IsThisWindow(window)) PlaceFrame(rect);
}

void LumoWindow::Raise(ViewerWindow window) {
    trace_.Write("window", "raise");
    if (!IsThisWindow(window)) return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void LumoWindow::Close(ViewerWindow window) {
    trace_.Write("window", "close");
    if (IsThisWindow(window)) close();
}

void LumoWindow::OpenFile(const QByteArray& path) {
    path_ = path;
    quarterTurns_ = 0;
    ShowCurrentFile(true);
}

void LumoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A fitted picture is decoded anew for the new size, once the resizes of this turn of the
    // event loop are over.
    if (!zoomPercent_ && !path_.isEmpty()) refitTimer_.start();
}

ViewerWindow LumoWindow::Id() const {
    // The process id keeps the id of a window of an earlier lumo from matching this one.
    const auto native = static_cast<std::uint64_t>(winId()) & 0xFFFFFFFFu;
    return ViewerWindow{(static_cast<std::uint64_t>(::getpid()) << 32) | native};
}

bool LumoWindow::IsThisWindow(ViewerWindow window) const {
    return isVisible() && window.id == Id().id;
}

void LumoWindow::SetZoom(std::int64_t percent) {
    zoomPercent_ = ClampZoomPercent(percent);
    const Qt::ScrollBarPolicy bars = Qt::ScrollBarAsNeeded;
    scroll_->setHorizontalScrollBarPolicy(bars);
    scroll_->setVerticalScrollBarPolicy(bars);
    if (!path_.isEmpty()) ShowCurrentFile(false);
}

void LumoWindow::Turn(int quarterTurns) {
    if (path_.isEmpty()) return;
    quarterTurns_ = (quarterTurns_ + quarterTurns) % 4;
    ShowCurrentFile(false);
}

void LumoWindow::PlaceFrame(const RequestedRect& asked) {
    // The rectangle is the outer frame; the widget's own size leaves the frame out.
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    const QSize minimumFrame = minimumSize().expandedTo(QSize(1, 1)) + frameExtra;
    const QRect frame = ClampWindowRect(asked, AvailableScreenAreas(), minimumFrame);
    move(frame.topLeft());
    resize(frame.size() - frameExtra);
    update();
}

void LumoWindow::ShowCurrentFile(bool newFile) {
    refitTimer_.stop();
    PictureFile kind = PictureFile::Unopened;
    const std::unique_ptr<QIODevice> picture = OpenPicture(path_, &kind);
    QImage image;
    if (picture) {
        image = DecodePicture(*picture, scroll_->viewport()->size(), zoomPercent_, quarterTurns_);
    }
    if (image.isNull()) {
        const QString text = UnshownFileText(path_, kind);
        trace_.Write("shown", "none " + path_);
        trace_.Write("text", text.toUtf8());
        view_->setMinimumSize(0, 0);
        view_->ShowText(text, newFile);
        return;
    }
    trace_.Write("shown", QByteArray::number(image.width()) + 'x' +
                              QByteArray::number(image.height()) + ' ' + path_);
    // At a zoom rate the picture keeps its size and the window scrolls; fitted, it never
    // holds the view open beyond the window.
    if (zoomPercent_) {
        view_->setMinimumSize(image.size());
    } else {
        view_->setMinimumSize(0, 0);
    }
    view_->ShowImage(std::move(image), newFile);
}

}  // namespace kadoro::lumo
