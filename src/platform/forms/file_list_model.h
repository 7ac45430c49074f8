// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QIdentityProxyModel>
#include <QStringList>

namespace forms {

// The file dialog's list as the program shows it. Qt writes sizes and dates
// in the desktop's locale ("100 bytes", "16 Dec 2026") and the types of
// files as the desktop's type database names them ("Windows BMP 影像");
// here sizes and dates follow the program's locale and picture files have
// types in the program's words.
class FileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;

    // Every type the list may show for a picture file or a folder.
    static QStringList typeNames();
    // A file's size and time of change as the list shows them.
    static QString sizeText(qint64 bytes);
    static QString modifiedText(const QDateTime& time);
};

}  // namespace forms
