// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QTranslator>

#include <signal.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace e2e {

namespace {

// A loaded two-core machine can take seconds for any one step; no step of a
// healthy run comes near this. Starting the server and the program, and a
// tool's run, may take this long.
constexpr int kTimeoutMs = 30000;
// A window, a title or a picture on the screen once the program is up.
constexpr int kWindowTimeoutMs = 10000;
// The pause between two looks in the wait loops, except in waitForFocus(), which uses a shorter
// one of its own. The loops test their deadline after a look, so even a late start gets one look,
// and a wait can overrun its limit by the time that look takes.
constexpr int kPollMs = 200;

// The main window's client area (below the menu bar) and the controls docked
// in it, as the form describes them.
constexpr int kClientHeight = 538;
constexpr int kToolBoxWidth = 81;
// The 538 - 456 = 82 client rows below the canvas belong to the controls docked under it.
constexpr int kCanvasHeight = 456;

// Children of the test die with it, so that a test killed on a timeout
// leaves no X server or program behind.
void dieWithParent() {
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed; the
    // setting survives the exec. SIGKILL cannot be caught, so the child has no say in it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Asks first and kills only after 5 seconds; the second wait collects the killed process before
// its QProcess is destroyed. A process that was never started returns at once, so the destructor
// may call this whatever start() reached.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The X form WIDTHxHEIGHT+X+Y: a 640 by 560 window at (281, 286) gives "640x560+281+286".
QString geometryArgument(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

}  // namespace

// The modifiers must be in place before the processes start, as they act only at the fork. run()
// sets the same one on its short-lived tools.
XSession::XSession() {
    server_.setChildProcessModifier(dieWithParent);
    windowManagerProcess_.setChildProcessModifier(dieWithParent);
    program_.setChildProcessModifier(dieWithParent);
}

// The reverse of the starting order: the server goes last, since its clients would otherwise lose
// their display and end with an error instead of closing down.
XSession::~XSession() {
    stop(program_);
    stop(windowManagerProcess_);
    stop(server_);
}

// Keeps the first reason only, so a general message from a caller does not hide the cause below
// it. A loop that expects some tool runs to fail must therefore clear error_, or a stale reason
// would stand in for the real one. The result is false in every case, so that callers can return
// it directly.
bool XSession::fail(const QString& why) {
    if (error_.isEmpty())
        error_ = why;
    return false;
}

// The server picks a free display itself and writes its number once it
// accepts clients. -br gives a black root, which tells an unpainted window
// apart from a painted one.
bool XSession::startServer() {
    // Standard output carries the display number (-displayfd 1 below), so it must not be mixed
    // with the server's messages on standard error.
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"),
                                          QStringLiteral("%1x%2x24").arg(screenSize_.width()).arg(screenSize_.height()),
                                          QStringLiteral("-br"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_.waitForStarted(kTimeoutMs))
        return fail(QStringLiteral("cannot start Xvfb: ") + server_.errorString());
    const QDeadlineTimer deadline(kTimeoutMs);
    // The number may arrive in pieces, hence the wait for a whole line. waitForReadyRead() also
    // returns false when the server ends early, which leaves the loop without waiting out the
    // deadline.
    while (!server_.canReadLine()) {
        if (deadline.hasExpired() || !server_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return fail(QStringLiteral("Xvfb gave no display number"));
    }
    bool ok = false;
    const int number = server_.readLine().trimmed().toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Xvfb gave no display number"));
    // Number 5 becomes ":5". From here on the other processes find the server through this string,
    // so nothing that runs a tool may come before it.
    display_ = QStringLiteral(":%1").arg(number);
    return true;
}

// Openbox, with its own settings only; it is ready once it has put up the
// window that tells clients a window manager runs.
bool XSession::startWindowManager() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    windowManagerProcess_.setProcessEnvironment(env);
    windowManagerProcess_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManagerProcess_.setStandardOutputFile(QProcess::nullDevice());
    windowManagerProcess_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManagerProcess_.waitForStarted(kTimeoutMs))
        return fail(QStringLiteral("cannot start openbox: ") + windowManagerProcess_.errorString());
    const QDeadlineTimer deadline(kTimeoutMs);
    for (;;) {
        QString root;
        // xprop ends with code 0 even when the property is not set, so success alone says nothing;
        // only its text tells whether a window is named.
        if (!run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &root))
            return false;
        if (root.contains(QLatin1String("window id")))
            return true;
        if (windowManagerProcess_.state() != QProcess::Running)
            return fail(QStringLiteral("openbox ended before it managed the screen"));
        if (deadline.hasExpired())
            return fail(QStringLiteral("openbox did not manage the screen within %1 s").arg(kTimeoutMs / 1000));
        QThread::msleep(kPollMs);
    }
}

// Takes effect only when called before start(), which hands the size to the server and the scale
// to the program's environment. The size is in real screen pixels and is not multiplied by the
// scale.
void XSession::setScreen(QSize size, double scale) {
    screenSize_ = size;
    scale_ = scale;
}

// The order matters: the server gives the display number that the others need, and the window
// manager must be up before the program maps its window. The program's window is then looked up,
// and its place decides where the painted pixels are expected.
bool XSession::start(const QString& program, const QString& workingDirectory) {
    if (!startServer())
        return false;
    if (windowManager_ && !startWindowManager())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // An address that leads to no bus, so that the program does not talk to services of the
    // session in which the tests are run.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Without this, a desktop session's own setting could choose another Qt platform, and no
    // window would appear on the private server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Inherited per-screen factors would be applied along with QT_SCALE_FACTOR and upset the
    // window sizes the tests count on.
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    // The user's look stays out of the tests unless a test asks for one.
    env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    env.remove(QStringLiteral("QT_STYLE_OVERRIDE"));
    if (scale_ == 1)
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    else
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale_));
    // Comes last, so a test's own variables win over everything set or removed above.
    for (const QString& name : extraEnvironment_.keys())
        env.insert(name, extraEnvironment_.value(name));
    program_.setProcessEnvironment(env);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.setWorkingDirectory(workingDirectory);
    program_.start(program, {});
    if (!program_.waitForStarted(kTimeoutMs))
        return fail(QStringLiteral("cannot start %1: %2").arg(program, program_.errorString()));
    if (!findWindow())
        return false;
    // Input sent to a mapped window is handled in order, but the first
    // screenshot is only worth comparing once the window has painted. A
    // window larger than the screen is looked at where the screen shows it.
    QImage shot;
    // The probes lie at the canvas's centre and 2 pixels inside two corners; black means not
    // painted yet. The top-left one must be on the screen, the others are skipped when off it. At
    // scale 2 the 538 client rows become 1076, so on a 768-pixel-high screen the bottom corner is
    // never visible and must not hold up the start.
    const QPoint probes[] = {canvas().center(), window_.bottomLeft() + QPoint(2, -2), window_.topLeft() + QPoint(2, 2)};
    return waitForScreen(
        [&](const QImage& s) {
            return s.valid(probes[2]) && std::all_of(std::begin(probes), std::end(probes), [&](QPoint p) {
                       return !s.valid(p) || (s.pixel(p) & 0xFFFFFFu) != 0;
                   });
        },
        QString(), shot);
}

// --sync makes xdotool itself wait for the window, within run()'s time limit. The pattern is
// anchored at both ends, so only the exact title of an unnamed picture matches.
bool XSession::findWindow() {
    QString id;
    if (!run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                         QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                         QStringLiteral("^未命名檔案$")},
             &id))
        return fail(QStringLiteral("the main window did not appear: ") + error_);
    // The id is kept because the title changes once a file is opened or saved. With several
    // matches the first line counts.
    windowId_ = id.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!geometryOf(windowId_, window_))
        return false;
    // Also catches the -1 that geometryOf() leaves for a value it did not find. The height must
    // exceed the client area's, as the menu bar lies above it. window_ is read only here, so
    // canvas() and the clicks rely on the window staying where it started.
    if (window_.x() < 0 || window_.y() < 0 || window_.width() <= kToolBoxWidth || window_.height() <= kClientHeight)
        return fail(QStringLiteral("unexpected main window geometry: %1").arg(geometryArgument(window_)));
    return true;
}

// xwininfo, as xdotool counts a window manager's frame twice in a managed
// window's place.
bool XSession::geometryOf(const QString& id, QRect& geometry) {
    QString info;
    if (!run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info))
        return false;
    // A value whose line is missing stays -1, and the result is still true, so callers must check
    // the rectangle. Matching at the start of the trimmed line keeps "Border width:" from being
    // taken for "Width:".
    int values[4] = {-1, -1, -1, -1};
    const char* keys[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (const QString& line : info.split(QLatin1Char('\n')))
        for (int i = 0; i < 4; ++i)
            if (line.trimmed().startsWith(QLatin1String(keys[i])))
                values[i] = line.trimmed().mid(static_cast<int>(std::strlen(keys[i]))).trimmed().toInt();
    geometry = QRect(values[0], values[1], values[2], values[3]);
    return true;
}

// Measured up from the bottom edge, since the client height is fixed while the menu bar's depends
// on font and style. QRect::bottom() is the last row inside, hence the + 1. A 640 by 560 window at
// (281, 286) has its bottom at 845, so the client area starts at 845 + 1 - 538 = 308, below a
// 22-pixel menu bar, and the canvas is 559 wide from x = 362.
QRect XSession::canvas() const {
    const int clientTop = window_.bottom() + 1 - kClientHeight;
    return QRect(window_.left() + kToolBoxWidth, clientTop, window_.width() - kToolBoxWidth, kCanvasHeight);
}

// Runs one tool to its end and blocks meanwhile. Arguments go to it as they are, without a shell,
// so file names and titles need no quoting. A time-out, a crash and a non-zero exit code all count
// as failure.
bool XSession::run(const QString& tool, const QStringList& args, QString* output) {
    QProcess process;
    process.setChildProcessModifier(dieWithParent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // xdotool matches window names through the locale's character set.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.start(tool, args);
    // Also false when the tool could not be started at all, for example because it is not
    // installed.
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return fail(QStringLiteral("%1 %2: no answer within %3 s").arg(tool, args.join(QLatin1Char(' '))).arg(kTimeoutMs / 1000));
    }
    // Set before the exit code is checked, so a caller can hold output even when the result is
    // false.
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return fail(QStringLiteral("%1 %2 failed: %3")
                        .arg(tool, args.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError())));
    return true;
}

// The whole stroke is one xdotool command line, so the time between press, moves and release does
// not depend on how fast processes start. Points are canvas coordinates. A path of one point is a
// press and release on the spot.
bool XSession::stroke(int button, const std::vector<QPoint>& path) {
    if (path.empty())
        return fail(QStringLiteral("a stroke needs a point"));
    const QString b = QString::number(button);
    const QPoint start = onScreen(path.front());
    QStringList args{QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()),
                     QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousedown"), b};
    // Begins at 1, as the pointer is already at the first point when the button goes down. The
    // short sleeps give the program a chance to see the moves one by one; at 0.05 s each, a path
    // of about 600 points would reach run()'s 30 s limit.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const QPoint p = onScreen(path[i]);
        args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
             << QString::number(p.x()) << QString::number(p.y());
    }
    args << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup") << b;
    return run(QStringLiteral("xdotool"), args);
}

// Multiplying before dividing makes the last step land exactly on drag.to. From (120, 30) to (400,
// 30) in 5 steps the moves go to x = 176, 232, 288, 344 and 400. Fewer than one step counts as
// one.
bool XSession::drag(int button, const Drag& drag) {
    std::vector<QPoint> path{drag.from};
    const int steps = std::max(1, drag.steps);
    for (int i = 1; i <= steps; ++i)
        path.push_back(drag.from + (drag.to - drag.from) * i / steps);
    return stroke(button, path);
}

bool XSession::movePointerAway() {
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
}

// Takes screen coordinates, unlike stroke() and drag(), because menus and tool buttons lie outside
// the canvas; canvas points go through onScreen() first.
bool XSession::click(QPoint screenPoint) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                           QString::number(screenPoint.y()), QStringLiteral("sleep"),
                                           QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")});
}

// The 60 ms between the clicks is well within Qt's usual double-click interval, and a single
// xdotool run keeps it so.
bool XSession::doubleClick(QPoint screenPoint) {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("--repeat"),
                QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
}

// Takes X key names, with modifiers as in "alt+n", pressed in list order. They go to whichever
// window has the focus, so wait for the right window first.
bool XSession::keys(const QStringList& keys) {
    return run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                      QStringLiteral("100")} + keys);
}

// Takes shot after shot until `ready` accepts one, so `ready` may be called many times and must
// not depend on earlier calls. `shot` ends up as the last picture taken, also on a time-out. A
// named artefact stays on disk either way, to be looked at after a failure.
bool XSession::waitForScreen(const std::function<bool(const QImage&)>& ready, const QString& artefact,
                             QImage& shot) {
    // The process id in the name keeps test programs running side by side from overwriting each
    // other's shots.
    const QString path = artefact.isEmpty() ? QStringLiteral("%1/huabu-e2e-%2.png")
                                                  .arg(QDir::tempPath())
                                                  .arg(QCoreApplication::applicationPid())
                                            : artefact;
    const QDeadlineTimer deadline(kTimeoutMs);
    for (;;) {
        if (!run(QStringLiteral(HUABU_SCREENSHOT_TOOL), {path}))
            return false;
        shot = QImage(path);
        // A shot that cannot be read counts as not ready and is taken again.
        if (!shot.isNull() && ready(shot))
            break;
        if (deadline.hasExpired())
            return fail(QStringLiteral("the screen did not show what was expected within %1 s; last screenshot: %2")
                            .arg(kTimeoutMs / 1000)
                            .arg(artefact.isEmpty() ? QStringLiteral("not kept") : artefact));
        QThread::msleep(kPollMs);
    }
    if (artefact.isEmpty())
        QFile::remove(path);
    return true;
}

bool XSession::saveWindow(const QString& path) {
    return run(QStringLiteral(HUABU_SCREENSHOT_TOOL), {path, geometryArgument(window_)});
}

// Lists the ids of the program's visible windows, narrowed by further xdotool search options. An
// empty list can also mean that the search itself failed.
QStringList XSession::programWindows(const QStringList& filter) {
    QString ids;
    // A search that finds nothing fails; that only means no such window.
    const bool found = run(QStringLiteral("xdotool"),
                           QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                       QString::number(program_.processId())} + filter,
                           &ids);
    // Wipes any earlier reason too, not just this search's, so that the caller's later fail() is
    // recorded. A caller that needs the old reason must save it, as windowsShown() does.
    error_.clear();
    if (!found)
        return {};
    QStringList windows;
    for (const QString& line : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            windows << line.trimmed();
    return windows;
}

// Built for failure messages while fail()'s argument is put together, so it puts error_ back as it
// found it. A window that closes between the listing and the title query is named by its id.
QString XSession::windowsShown() {
    const QString error = error_;
    QStringList names;
    for (const QString& id : programWindows()) {
        QString title;
        names << (run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, &title)
                      ? QStringLiteral("\"%1\"").arg(title.trimmed())
                      : QStringLiteral("window %1").arg(id));
    }
    error_ = error;
    if (!running())
        names << QStringLiteral("(the program has ended)");
    return names.isEmpty() ? QStringLiteral("no window of the program") : names.join(QStringLiteral(", "));
}

bool XSession::waitForSecondWindow() {
    const QDeadlineTimer deadline(kWindowTimeoutMs);
    for (;;) {
        // An open menu is a window of its own, so with the main window that makes two. Any other
        // window of the program counts just as well.
        if (programWindows().size() >= 2)
            return true;
        if (deadline.hasExpired())
            return fail(QStringLiteral("no second window of the program appeared within %1 s; shown: %2")
                            .arg(kWindowTimeoutMs / 1000)
                            .arg(windowsShown()));
        QThread::msleep(kPollMs);
    }
}

bool XSession::waitForDialog(QSize minimum, QRect& geometry) {
    const QDeadlineTimer deadline(kWindowTimeoutMs);
    for (;;) {
        for (const QString& id : programWindows()) {
            // Skips the main window, and a window that vanished after it was listed. The minimum
            // size then keeps small pop-ups from passing for a dialog; on failure `geometry` is no
            // dialog's.
            if (id == windowId_ || !geometryOf(id, geometry))
                continue;
            if (geometry.width() >= minimum.width() && geometry.height() >= minimum.height())
                return true;
        }
        if (deadline.hasExpired())
            return fail(QStringLiteral("no dialog of the program appeared within %1 s; shown: %2")
                            .arg(kWindowTimeoutMs / 1000)
                            .arg(windowsShown()));
        QThread::msleep(kPollMs);
    }
}

bool XSession::saveArea(const QString& path, const QRect& area) {
    return run(QStringLiteral(HUABU_SCREENSHOT_TOOL), {path, geometryArgument(area)});
}

// Types key by key into the focused window. At 60 ms a key, some 500 characters would use up
// run()'s time limit.
bool XSession::type(const QString& text) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

// True means only that the request was sent; whether the program closes or asks a question is for
// the caller to wait for. The id is in decimal, as xdotool prints it.
bool XSession::requestClose() {
    if (!sendCloseRequest(display_, windowId_.toULong()))
        return fail(QStringLiteral("cannot send the close request to ") + display_);
    return true;
}

// The answer is in `shown`; the return value is always true. Escaping matters for names such as
// "q[*]w", whose brackets would otherwise be read as a pattern.
bool XSession::windowShown(const QString& name, bool& shown) {
    // The name is matched as a pattern anywhere in the title: check it whole.
    shown = false;
    for (const QString& id : programWindows({QStringLiteral("--name"), QRegularExpression::escape(name)})) {
        QString title;
        if (run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, &title) && title.trimmed() == name)
            shown = true;
        // A window may close between the search and the query, which is no error here.
        error_.clear();
    }
    return true;
}

bool XSession::waitForWindow(const QString& name) {
    const QDeadlineTimer deadline(kWindowTimeoutMs);
    // The sleep sits in the loop's step, so it comes only between two looks. Once the window is
    // shown, waitForFocus() starts a time limit of its own, so the whole wait can take twice
    // kWindowTimeoutMs.
    for (bool shown = false;; QThread::msleep(kPollMs)) {
        if (windowShown(name, shown) && shown)
            return waitForFocus(name);
        if (deadline.hasExpired())
            return fail(QStringLiteral("no window named %1 appeared within %2 s; shown: %3")
                            .arg(name)
                            .arg(kWindowTimeoutMs / 1000)
                            .arg(windowsShown()));
    }
}

// Returns at the first look that finds no such window; the time limit only bounds how long an open
// one may stay. Callers may treat false as an answer and go on, for example by pressing Return
// once more.
bool XSession::waitForNoWindow(const QString& name, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (bool shown = true;; QThread::msleep(kPollMs)) {
        if (windowShown(name, shown) && !shown)
            return true;
        if (deadline.hasExpired())
            return fail(QStringLiteral("the window named %1 stayed for %2 ms; shown: %3")
                            .arg(name)
                            .arg(timeoutMs)
                            .arg(windowsShown()));
    }
}

// A window can be visible before the window manager gives it the focus, and keys sent in between
// would go to the window that had it before. Focus is compared by title, and the last title seen
// goes into the failure message.
bool XSession::waitForFocus(const QString& name) {
    const QDeadlineTimer deadline(kWindowTimeoutMs);
    QString focused;
    for (;; QThread::msleep(50)) {
        QString id;
        if (run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &id) &&
            run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()}, &focused) &&
            focused.trimmed() == name)
            return true;
        error_.clear();
        if (deadline.hasExpired())
            return fail(QStringLiteral("the window named %1 did not take the focus within %2 s (it is on \"%3\"); "
                                       "shown: %4")
                            .arg(name)
                            .arg(kWindowTimeoutMs / 1000)
                            .arg(focused.trimmed(), windowsShown()));
    }
}

// Asks by the id from findWindow(), as the title is the very thing that changes. A failed query
// ends the wait at once, since the main window is then gone.
bool XSession::waitForTitle(const QString& title) {
    const QDeadlineTimer deadline(kWindowTimeoutMs);
    QString shown;
    for (;; QThread::msleep(kPollMs)) {
        if (!run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windowId_}, &shown))
            return false;
        if (shown.trimmed() == title)
            return true;
        if (deadline.hasExpired())
            return fail(QStringLiteral("the title stayed %1, not %2, for %3 s; shown: %4")
                            .arg(shown.trimmed(), title)
                            .arg(kWindowTimeoutMs / 1000)
                            .arg(windowsShown()));
    }
}

bool XSession::waitForExit(int& exitCode) {
    if (!program_.waitForFinished(kTimeoutMs))
        return fail(QStringLiteral("the program did not end within %1 s").arg(kTimeoutMs / 1000));
    // A crash gives -1 and still returns true: the program did end, and the caller's check of the
    // code tells the difference.
    exitCode = program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    return true;
}

// One point for each step along the longer axis, with the end point left out. From (0, 0) to (4,
// 2) these are (0, 0), (1, 1), (2, 1) and (3, 2), as lround() takes halves away from zero. Equal
// ends give no points, and so no division by zero, but a check over the result then passes without
// looking at anything.
std::vector<QPoint> pixelsAlong(QPoint from, QPoint to) {
    const QPoint d = to - from;
    const int n = std::max(std::abs(d.x()), std::abs(d.y()));
    std::vector<QPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back(from + QPoint(static_cast<int>(std::lround(static_cast<double>(d.x()) * i / n)),
                                       static_cast<int>(std::lround(static_cast<double>(d.y()) * i / n))));
    return points;
}

// Allows one pixel in every direction, as a drawn line may round its steps differently from
// pixelsAlong(). Alpha is masked out on both sides, so 0x000000 matches opaque black.
bool colourNear(const QImage& shot, QPoint p, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (shot.valid(q) && (shot.pixel(q) & 0xFFFFFFu) == (colour & 0xFFFFFFu))
                return true;
        }
    return false;
}

// Looks up the file dialog's title in Qt's own Traditional Chinese catalogue, loaded once on the
// first call. Without the catalogue or an entry in it, the English text is returned.
QString qtTitle(const char* english) {
    static QTranslator catalogue;
    static const bool loaded =
        catalogue.load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString translated = loaded ? catalogue.translate("QFileDialog", english) : QString();
    return translated.isEmpty() ? QString::fromLatin1(english) : translated;
}

// Clicks 14 pixels in from the left, halfway down the menu bar, to open the first menu. The keys
// must wait for the menu's window, or they would go to the main window instead.
bool chooseFromFileMenu(XSession& session, const QStringList& keys) {
    const int menuBarHeight = session.canvas().top() - session.window().top();
    return session.click(session.window().topLeft() + QPoint(14, menuBarHeight / 2)) &&
           session.waitForSecondWindow() && session.keys(keys);
}

// An area reaching outside the picture is a failure, not cut to fit. QRect's bottom() and right()
// are the last row and column inside, hence the <= in the loops.
bool allPixels(const QImage& shot, const QRect& area, QRgb colour) {
    if (!shot.rect().contains(area))
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu))
                return false;
    return true;
}

}  // namespace e2e
