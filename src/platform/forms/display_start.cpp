// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/display_start.h"

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace forms {

namespace {

// Collects the messages Qt emits while the application object is being made, so that a failed
// start can be told in one line. startQtOrExit() installs the collecting handler, runs the
// factory, restores the earlier handler and replays what was held through it. A fatal message
// during that span never returns: its text and the held ones go to noDisplayLine(), whose result
// is printed before the process exits.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

QStringList heldTexts() {
    QStringList texts;
    for (const HeldMessage& m : held)
        texts << m.text;
    return texts;
}

// Qt's start-up ends in a fatal message when no platform plugin can reach
// its display: the program ends here instead, before Qt's abort.
void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QString line = noDisplayLine(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                                           qEnvironmentVariable("WAYLAND_DISPLAY"), heldTexts() << text);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        // Flushed by hand because _Exit() runs no exit handlers or static destructors and need not
        // flush stdio.
        std::fflush(stderr);
        std::_Exit(1);
    }
    held.push_back(HeldMessage{type, QByteArray(context.category ? context.category : ""), text});
}

bool names(const QString& platform, const char* name) {
    // Matches whole entries, case-sensitively: "wayland;xcb" names both systems, while
    // "wayland-egl" does not name "wayland".
    return platform.split(QLatin1Char(';')).contains(QLatin1String(name));
}

}  // namespace

QString noDisplayLine(const QString& platform, const QString& display, const QString& waylandDisplay,
                      const QStringList& qtMessages) {
    // An empty platform counts as both systems. With "xcb" and DISPLAY ":0" the line names only
    // "DISPLAY=:0", even if WAYLAND_DISPLAY is set.
    const bool x = platform.isEmpty() || names(platform, "xcb");
    const bool wayland = platform.isEmpty() || names(platform, "wayland");
    if (!x && !wayland)
        return QStringLiteral("huabu: cannot open a window: Qt's window system \"%1\" (QT_QPA_PLATFORM) cannot start")
            .arg(platform);
    QStringList named;
    if (x && !display.isEmpty())
        named << QStringLiteral("DISPLAY=%1").arg(display);
    if (wayland && !waylandDisplay.isEmpty())
        named << QStringLiteral("WAYLAND_DISPLAY=%1").arg(waylandDisplay);
    if (named.isEmpty()) {
        if (x && wayland)
            return QStringLiteral("huabu: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return QStringLiteral("huabu: no display to open the window on: %1 is not set")
            .arg(QLatin1String(x ? "DISPLAY" : "WAYLAND_DISPLAY"));
    }
    // One matching message is enough; without any, the last line below gives no reason for the
    // failure.
    bool refused = false;
    for (const QString& m : qtMessages)
        refused = refused || m.contains(QLatin1String("connect"), Qt::CaseInsensitive) ||
                  m.contains(QLatin1String("wl_display"));
    if (refused)
        return QStringLiteral("huabu: the display refused the connection (%1)").arg(named.join(QStringLiteral(", ")));
    return QStringLiteral("huabu: cannot open a window on the display (%1): Qt's window system cannot start")
        .arg(named.join(QStringLiteral(", ")));
}

std::unique_ptr<QApplication> startQtOrExit(const std::function<std::unique_ptr<QApplication>()>& make) {
    held.clear();
    previousHandler = qInstallMessageHandler(holdWhileStarting);
    std::unique_ptr<QApplication> app = make();
    // Restored before the replay, or the messages would be held a second time instead of shown.
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    messages.swap(held);
    for (const HeldMessage& m : messages) {
        // A null category was stored as empty, so it is turned back into null here.
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
    return app;
}

}  // namespace forms
