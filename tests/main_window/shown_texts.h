// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// One text a window shows the user, with where it was found.
struct ShownText {
    QString text;
    QString where;
};

// Every text the visible part of `window` shows or offers: titles, labels,
// button and group texts, place-holders, tool tips, combo box entries,
// menu items, header sections and the cells of item views. Line-edit
// contents are the user's and are left out.
std::vector<ShownText> shownTexts(QWidget* window);

// The words of `text` written in Latin letters, two or more with at least
// one small letter, less those in `allowed`.
QStringList latinWords(const QString& text, const QStringList& allowed);
