// SPDX-License-Identifier: GPL-3.0-or-later
// The program where it starts outside a plain X server: with no display at
// all, natively on Wayland, and under a platform theme that sets the user's
// font and a dark palette, each with and without a window manager.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <set>

#include <signal.h>
#include <sys/prctl.h>

#include "x_session.h"

namespace {

constexpr int kTimeoutMs = 30000;

void dieWithParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(5000);
}

QString artefact(const QString& name) {
    return QStringLiteral(E2E_ARTEFACT_DIR "/%1.png").arg(name);
}

// A display number no server on this machine answers on.
QString unusedDisplay() {
    for (int n = 90; n < 200; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QStringLiteral(":199");
}

// Without a display the program neither opens a window nor aborts with a
// core: it prints one line naming what is missing and ends with status 1.
TEST(StartWithoutDisplay, OneLineNamesWhatIsMissingAndTheStatusIsOne) {
    const QString refusing = unusedDisplay();
    const struct {
        const char* name;
        QString platform, display, wayland;
        QString expected;
    } cases[] = {
        {"nothing set", {}, {}, {}, QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set")},
        {"X display that refuses", {}, refusing, {},
         QStringLiteral("the display refused the connection (DISPLAY=%1)").arg(refusing)},
        {"X asked for, none set", QStringLiteral("xcb"), {}, {}, QStringLiteral("DISPLAY is not set")},
        {"window system that cannot start", QStringLiteral("nosuchplatform"), refusing, {},
         QStringLiteral("\"nosuchplatform\" (QT_QPA_PLATFORM) cannot start")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (!c.platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        if (!c.wayland.isEmpty())
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), c.wayland);
        QProcess program;
        program.setChildProcessModifier(dieWithParent);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(HUABU_PROGRAM), {});
        ASSERT_TRUE(program.waitForFinished(kTimeoutMs)) << "the program did not end within 30 s";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "it crashed (Qt's abort)";
        EXPECT_EQ(program.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("huabu: "))) << err.toStdString();
        EXPECT_TRUE(lines[0].contains(c.expected)) << err.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// Natively on Wayland, under a headless Weston: the window is made, titled
// and given its first picture. The protocol log (WAYLAND_DEBUG) shows it, as
// a headless compositor has no screen to look at.
TEST(WaylandStart, TheWindowIsMadeAndPaintedUnderWeston) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = QStringLiteral("huabu-test");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("DISPLAY"));

    QProcess weston;
    weston.setChildProcessModifier(dieWithParent);
    weston.setProcessEnvironment(env);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.setStandardErrorFile(QDir(runtime.path()).filePath(QStringLiteral("weston.log")));
    weston.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"),
                                            QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0")});
    ASSERT_TRUE(weston.waitForStarted(kTimeoutMs)) << "cannot start weston: " << weston.errorString().toStdString();
    const QDeadlineTimer deadline(kTimeoutMs);
    while (!QFile::exists(QDir(runtime.path()).filePath(socket))) {
        ASSERT_FALSE(deadline.hasExpired()) << "weston made no socket within 30 s";
        ASSERT_EQ(weston.state(), QProcess::Running) << "weston ended before it made its socket";
        QThread::msleep(100);
    }

    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    QProcess program;
    program.setChildProcessModifier(dieWithParent);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(HUABU_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
    QByteArray log;
    bool titled = false, painted = false;
    while (!(titled && painted) && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(200);
        log += program.readAllStandardError();
        titled = log.contains("xdg_toplevel@") && log.contains("set_title(\"\xE6\x9C\xAA\xE5\x91\xBD\xE5\x90\x8D\xE6\xAA\x94\xE6\xA1\x88\")");
        painted = log.contains(".attach(wl_buffer@");
    }
    const bool running = program.state() == QProcess::Running;
    stop(program);
    stop(weston);
    EXPECT_TRUE(running) << "the program ended on Wayland";
    EXPECT_TRUE(titled) << "no toplevel window titled 未命名檔案 within 30 s";
    EXPECT_TRUE(painted) << "the window was given no picture within 30 s";
}

// A qt6ct set-up such as a user's: another font for everything and,
// optionally, a dark colour scheme.
struct Theme {
    QTemporaryDir config;
    explicit Theme(bool dark) {
        QDir(config.path()).mkpath(QStringLiteral("qt6ct"));
        QFile file(QDir(config.path()).filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("[Appearance]\n");
        file.write(dark ? "custom_palette=true\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                        : "custom_palette=false\n");
        file.write("[Fonts]\n"
                   "fixed=\"Noto Sans Mono CJK TC,14,-1,5,50,0,0,0,0,0\"\n"
                   "general=\"Noto Serif CJK TC,14,-1,5,50,0,0,0,0,0\"\n");
    }
    void applyTo(e2e::XSession& session) const {
        session.setEnvironment(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("qt6ct"));
        session.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    }
};

class ThemesOnX : public testing::TestWithParam<bool> {
protected:
    bool windowManager() const { return GetParam(); }
    QString named(const char* name) const {
        return QStringLiteral("%1-%2").arg(QLatin1String(name), windowManager() ? QStringLiteral("wm") : QStringLiteral("bare"));
    }
};

// The user's font does not reach the window: the window, its menu bar and
// the tool captions (多邊形, 橡皮擦 among them) look exactly as without the theme.
TEST_P(ThemesOnX, TheProgramsFontHoldsUnderQt6ct) {
    QImage plain, themed;
    QRect plainWindow, themedWindow;
    for (bool withTheme : {false, true}) {
        Theme theme(false);
        e2e::XSession session;
        session.setWindowManager(windowManager());
        if (withTheme)
            theme.applyTo(session);
        ASSERT_TRUE(session.start(QStringLiteral(HUABU_PROGRAM))) << session.error().toStdString();
        ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();
        // The theme sets its font at the loop's first turn, before the first
        // paint; a window that shows the same pixels twice running has been
        // painted after it. Under the theme the window must come to the
        // plain window's pixels, however long a busy machine takes.
        const QString path = artefact(named(withTheme ? "qt6ct-font" : "qt6ct-font-none"));
        QImage& shot = withTheme ? themed : plain;
        QImage last;
        const QDeadlineTimer deadline(20000);
        for (;;) {
            ASSERT_TRUE(session.saveWindow(path)) << session.error().toStdString();
            shot = QImage(path);
            const bool steady = !shot.isNull() && shot == last;
            if (steady && (!withTheme || shot == plain))
                break;
            if (deadline.hasExpired())
                break;
            last = shot;
            QThread::msleep(250);
        }
        (withTheme ? themedWindow : plainWindow) = session.window();
    }
    EXPECT_EQ(themedWindow.size(), plainWindow.size());
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(themed == plain) << "the window under qt6ct differs from the window without it within 20 s";
}

// Under a dark colour scheme the pen-width track bar's eleven tick marks
// stand out from the dark panel behind them.
TEST_P(ThemesOnX, TrackBarTicksReadUnderADarkPalette) {
    Theme theme(true);
    e2e::XSession session;
    session.setWindowManager(windowManager());
    theme.applyTo(session);
    ASSERT_TRUE(session.start(QStringLiteral(HUABU_PROGRAM))) << session.error().toStdString();
    // The line tool shows the track bar. The client area is below the menu bar.
    const QPoint client(session.window().left(), session.window().bottom() + 1 - 538);
    ASSERT_TRUE(session.click(client + QPoint(56, 24))) << session.error().toStdString();
    ASSERT_TRUE(session.movePointerAway()) << session.error().toStdString();
    const QRect bar(client + QPoint(8 + 17, 280 + 8), QSize(33, 81));
    int marks = 0;
    bool dark = false;
    QImage shot;
    session.waitForScreen(
        [&](const QImage& s) {
            const QRgb background = s.pixel(bar.topLeft() + QPoint(-2, -2));
            dark = QColor(background).lightness() < 80;
            std::set<int> rows;
            for (int y = bar.top(); y <= bar.bottom(); ++y) {
                int standing = 0;
                for (int x = bar.left() + bar.width() * 2 / 3; x <= bar.right(); ++x)
                    standing += std::abs(QColor(s.pixel(x, y)).lightness() - QColor(background).lightness()) >= 64;
                if (standing >= 2)
                    rows.insert(y);
            }
            marks = 0;
            for (auto it = rows.begin(); it != rows.end(); ++it)
                marks += it == rows.begin() || *std::prev(it) != *it - 1;
            return dark && marks == 11;
        },
        artefact(named("dark-track-bar")), shot);
    EXPECT_TRUE(dark) << "the dark colour scheme did not reach the window";
    EXPECT_EQ(marks, 11) << "tick marks that stand out from the panel";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ThemesOnX, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("None");
                         });

}  // namespace
