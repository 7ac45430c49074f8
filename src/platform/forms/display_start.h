// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QApplication;

namespace forms {

// Makes the application object with `make`. Where Qt can reach no display
// it would abort the program with a core after lines of its own; instead
// one line in the program's words, from noDisplayLine(), goes to standard
// error and the program ends with status 1. Qt's messages while it starts
// are passed on as usual once it has started.
std::unique_ptr<QApplication> startQtOrExit(const std::function<std::unique_ptr<QApplication>()>& make);

// The line for a start that found no display: what the environment named
// (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) and, from Qt's messages while
// it tried, whether a display refused the connection.
QString noDisplayLine(const QString& platform, const QString& display, const QString& waylandDisplay,
                      const QStringList& qtMessages);

}  // namespace forms
