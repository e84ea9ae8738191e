// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the README's screenshots of the main window and lumo on the X display it runs on (under a
// window manager, so that frames are real): the window as it starts, linked to lumo, lumo with a
// JPEG and with a .J6I, and browse mode.
//   take_screenshots LUMO_PROGRAM OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "app/main_window.h"
#include "channel/local_viewer_channel.h"
#include "forms/fonts.h"
#include "forms/form2.h"
#include "forms/message_boxes.h"
#include "support/picture_fixture.h"

namespace {

// Prints each information box's text to stderr and answers every delete question with Cancel, so
// no modal box stops the unattended run.
class SilentBoxes : public kadoro::MessageBoxes {
public:
    void Inform(QWidget*, const QString& text) override {
        std::fprintf(stderr, "take_screenshots: box: %s\n", qPrintable(text));
    }
    DeleteAnswer AskDelete(QWidget*, const QString&) override { return DeleteAnswer::Cancel; }
};

// Writes count JPEGs P0000000.JPG, ... of width x height into folder: a colour gradient each,
// turned a little from picture to picture.
bool WritePictures(const QString& folder, int count, int width, int height) {
    // Red shifts by 40 per picture, wrapping at 256, so picture 1 starts at red 40 at x = 0 while
    // green follows y and blue falls from left to right.
    for (int n = 0; n < count; ++n) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.setPixel(x, y,
                               qRgb((255 * x / width + 40 * n) % 256, 255 * y / height,
                                    255 - 255 * x / width));
            }
        }
        // The number is zero-padded to seven digits, so n = 3 gives P0000003.JPG.
        const QString name = QStringLiteral("%1/P%2.JPG").arg(folder).arg(n, 7, 10, QChar('0'));
        if (!image.save(name, "JPEG", 90)) return false;
    }
    return true;
}

// Lets the events run for the time given, or until the condition holds.
bool Wait(int milliseconds, const std::function<bool()>& until = {}) {
    QElapsedTimer timer;
    timer.start();
    // Events run in slices of at most 20 ms, and the condition is checked before each slice and
    // once more after the time is up. The result is false only when a condition was given and
    // still fails.
    while (timer.elapsed() < milliseconds) {
        if (until && until()) return true;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !until || until();
}

// The part rect of the screen.
bool SaveRect(const QString& path, const QRect& rect) {
    // The whole primary screen is grabbed, so rect is in screen coordinates. An empty rect, as
    // lumoRect gives when lumo has no window, makes copy keep the whole screen.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = screen.copy(rect).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LUMO_PROGRAM OUTPUT_FOLDER\n", argv[0]);
        // 64 means wrong arguments, 1 means a file could not be written and 2 means linking timed
        // out.
        return 64;
    }
    kadoro::InstallFontSubstitutions();
    QApplication::setFont(kadoro::WindowFont());
    const QString lumo = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    // The card, the photos folder and the INI file all live here and are removed with it when main
    // returns.
    QTemporaryDir scratch;
    const QString card = scratch.filePath(QStringLiteral("DCIM"));
    const QString photos = scratch.filePath(QStringLiteral("Pictures"));
    QDir().mkpath(card);
    QDir().mkpath(photos);
    // The four JPEGs and the J6I make five files on the card, and the J6I is the one opened from
    // row 4 below.
    if (!WritePictures(card, 4, 1600, 1200)) return 1;
    QFile j6i(card + QStringLiteral("/P0000009.J6I"));
    const kadoro::test::Bytes j6iBytes = kadoro::test::J6iWithJpeg(640, 480);
    // Anything short of writing all of the bytes counts as a failure.
    if (!j6i.open(QIODevice::WriteOnly) ||
        j6i.write(reinterpret_cast<const char*>(j6iBytes.data()),
                  static_cast<qint64>(j6iBytes.size())) != static_cast<qint64>(j6iBytes.size())) {
        return 1;
    }
    j6i.close();

    SilentBoxes boxes;
    kadoro::MainWindow window(boxes,
                              QFile::encodeName(scratch.filePath("KADORO.INI")).toStdString(),
                              std::make_unique<kadoro::LocalViewerChannel>(lumo));
    kadoro::TForm1& form = window.form();
    window.folders().SetSourceFolder(QFile::encodeName(card).toStdString());
    window.folders().SetDestinationFolder(QFile::encodeName(photos).toStdString());
    form.show();
    // The fixed wait gives the window manager time to frame and paint the form before
    // frameGeometry, which includes the frame, is read.
    Wait(1500);
    const QRect frame = form.frameGeometry();
    if (!SaveRect(out.filePath(QStringLiteral("main-window.png")), frame)) return 1;

    form.linkButton()->click();
    if (!Wait(10000, [&] { return window.viewerState().linked(); })) return 2;
    Wait(1500);
    // This second channel to the same lumo program is used only to query its window.
    kadoro::LocalViewerChannel probe(lumo);
    QListWidget& list = *form.sourceFileList();
    list.setCurrentRow(0);
    // Emitting the signal directly acts like the user double-clicking the first file, without
    // moving the mouse.
    emit list.itemDoubleClicked(list.item(0));
    Wait(2000);
    // The region is a fixed 1280 by 800 from the screen's top left.
    if (!SaveRect(out.filePath(QStringLiteral("viewer-linked.png")), QRect(0, 0, 1280, 800)))
        return 1;

    const auto lumoRect = [&probe]() -> QRect {
        const std::optional<kadoro::ViewerWindow> found = probe.FindWindow();
        if (!found) return {};
        const std::optional<kadoro::WindowRect> rect = probe.GetWindowRect(*found);
        if (!rect) return {};
        // WindowRect holds edges, so left 100 and right 900 give a width of 800.
        return QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    };
    if (!SaveRect(out.filePath(QStringLiteral("lumo-jpeg.png")), lumoRect())) return 1;

    list.setCurrentRow(4);
    emit list.itemDoubleClicked(list.item(4));
    Wait(1500);
    if (!SaveRect(out.filePath(QStringLiteral("lumo-j6i.png")), lumoRect())) return 1;

    list.setCurrentRow(0);
    emit list.itemDoubleClicked(list.item(0));
    Wait(1000);
    form.browseModeButton()->click();
    Wait(2000);
    const QRect viewer = lumoRect();
    // The saved region runs from the screen origin to 20 pixels past the larger right edge of lumo
    // or the toolbar, and 20 pixels below lumo. Lumo's right edge at 900 and the toolbar's at 1000
    // give a width of 1020.
    if (!SaveRect(
            out.filePath(QStringLiteral("browse-mode.png")),
            QRect(0, 0,
                  std::max(viewer.right(), window.browseMode().toolbar().frameGeometry().right()) +
                      20,
                  viewer.bottom() + 20))) {
        return 1;
    }
    // The toolbar is closed first, then lumo is shut down, and the last wait lets those events run
    // before exit.
    window.browseMode().toolbar().closeButton()->click();
    window.viewerLink().ShutDownViewer(true);
    Wait(500);
    return 0;
}
