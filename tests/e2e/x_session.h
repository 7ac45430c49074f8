// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace e2e {

// A straight drag of the pointer, in canvas coordinates, in equal steps.
struct Drag {
    QPoint from;
    QPoint to;
    int steps = 6;
};

// The program running on a private X server, without a window manager
// unless asked for one, and the real X input that drives it. Every call that waits gives up after a
// timeout and says why in `error()`; the destructor ends the program and the
// server whatever state they are in, and so does the death of the test.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The screen the next start() makes: its size in pixels, and the scale
    // factor the program is given (QT_SCALE_FACTOR). 1280 x 1024 at 1 unless set.
    void setScreen(QSize size, double scale = 1);
    QSize screenSize() const { return screenSize_; }
    // Whether the next start() runs a window manager (openbox) on the
    // server before the program, as a desktop would.
    void setWindowManager(bool on) { windowManager_ = on; }
    // NAME=VALUE in the program's environment, over what the session sets.
    void setEnvironment(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }

    // Starts the server and the program (in `workingDirectory`, or in ours),
    // and waits until the main window is mapped and painted.
    bool start(const QString& program, const QString& workingDirectory = QString());
    const QString& error() const { return error_; }

    // The main window and its canvas (the picture control), on the screen.
    QRect window() const { return window_; }
    QRect canvas() const;
    QPoint onScreen(QPoint canvasPoint) const { return canvas().topLeft() + canvasPoint; }

    // Presses `button` (1 left, 3 right) at the first point of `path` (in
    // canvas coordinates), moves to each further point with short pauses so
    // that each move arrives as its own event, and releases at the last.
    bool stroke(int button, const std::vector<QPoint>& path);
    // A stroke along the drag's steps.
    bool drag(int button, const Drag& drag);
    // Moves the pointer to the screen corner, off the window.
    bool movePointerAway();
    bool click(QPoint screenPoint);
    // Two left clicks quickly enough to make a double click.
    bool doubleClick(QPoint screenPoint);
    bool keys(const QStringList& keys);
    // Types text as key strokes into the window that has the focus.
    bool type(const QString& text);
    // Asks the main window to close as a window manager does (WM_DELETE_WINDOW).
    bool requestClose();

    // Takes screenshots until `ready` accepts one or the timeout passes; the
    // last one taken is kept in `shot` and saved as `artefact`.
    bool waitForScreen(const std::function<bool(const QImage&)>& ready, const QString& artefact, QImage& shot);
    // Saves the main window alone as a PNG file.
    bool saveWindow(const QString& path);
    // Waits until the program has more than one window mapped (a menu or
    // dialog has opened).
    bool waitForSecondWindow();
    // Waits until the program has a window other than the main one at least
    // `minimum` in size mapped (a dialog, not a menu), and gives its place.
    bool waitForDialog(QSize minimum, QRect& geometry);
    // Saves an area of the screen as a PNG file.
    bool saveArea(const QString& path, const QRect& area);
    // Waits until a window of the program named exactly `name` is shown and
    // has the keyboard focus, or until none is shown.
    bool waitForWindow(const QString& name);
    bool waitForNoWindow(const QString& name, int timeoutMs = 10000);
    // Waits until the window named exactly `name` has the keyboard focus:
    // a window is mapped a moment before it takes the focus, and keys sent
    // in between go to the window that had it.
    bool waitForFocus(const QString& name);
    // Waits until the main window's title is `title`.
    bool waitForTitle(const QString& title);
    // Waits for the program to end; its exit code, or -1 after a crash.
    bool waitForExit(int& exitCode);
    bool running() const { return program_.state() == QProcess::Running; }

private:
    bool startServer();
    bool startWindowManager();
    bool findWindow();
    bool geometryOf(const QString& id, QRect& geometry);
    bool run(const QString& tool, const QStringList& args, QString* output = nullptr);
    bool fail(const QString& why);
    bool windowShown(const QString& name, bool& shown);
    // The program's visible windows, narrowed by further xdotool search options.
    QStringList programWindows(const QStringList& filter = {});
    // The titles of the program's visible windows, for a failure's message.
    QString windowsShown();

    QSize screenSize_{1280, 1024};
    double scale_ = 1;
    bool windowManager_ = false;
    QProcessEnvironment extraEnvironment_;
    QString display_;
    QString windowId_;
    QRect window_;
    QString error_;
    QProcess server_;
    QProcess windowManagerProcess_;
    QProcess program_;
};

// The pixels of the straight line from `from` to `to`, without its last
// pixel, which a line leaves out.
std::vector<QPoint> pixelsAlong(QPoint from, QPoint to);
// True when `shot` has a pixel of `colour` at `p` or next to it; a drawn line
// and the ideal one may differ by a pixel.
bool colourNear(const QImage& shot, QPoint p, QRgb colour);
// True when every pixel of `area` lies in `shot` and is `colour`.
bool allPixels(const QImage& shot, const QRect& area, QRgb colour);

// A title of Qt's own file dialog as the program shows it: in Qt's
// Traditional Chinese catalogue, which the program loads, where there is one.
QString qtTitle(const char* english);

// Chooses an item of the 檔案 menu with the keyboard: `keys` from the menu
// opened with a click on its title.
bool chooseFromFileMenu(XSession& session, const QStringList& keys);

// Sends WM_DELETE_WINDOW to `window` on `display`, as a window manager does
// when the user closes a window; false when the display cannot be reached.
bool sendCloseRequest(const QString& display, unsigned long window);

}  // namespace e2e
