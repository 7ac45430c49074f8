// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/file_list_model.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>
#include <utility>

namespace forms {

namespace {

enum Column { Name, Size, Type, Modified };

const std::pair<const char*, const char*> kPictureTypes[] = {
    {"bmp", "點陣圖影像"}, {"ico", "圖示"},       {"emf", "增強型中繼檔"}, {"wmf", "中繼檔"},
    {"jpg", "JPEG 影像"},  {"jpeg", "JPEG 影像"}, {"png", "PNG 影像"},     {"gif", "GIF 影像"},
};

QString pictureType(const QString& suffix) {
    for (const auto& [extension, name] : kPictureTypes)
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(name);
    return {};
}

}  // namespace

// The locale's data have no Chinese word for bytes ("100 byte"); larger
// sizes take its units, KiB and up.
QString FileListModel::sizeText(qint64 bytes) {
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" 位元組");
    return QLocale().formattedDataSize(bytes);
}

// The locale's short time has a day period Qt cannot write ("B3:32"), so
// the time of day is written on the 24-hour clock.
QString FileListModel::modifiedText(const QDateTime& time) {
    return QLocale().toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           time.time().toString(QStringLiteral("HH:mm"));
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == Size && !files->isDir(file))
        return sizeText(files->size(file));
    if (index.column() == Modified)
        return modifiedText(files->lastModified(file));
    if (index.column() == Type && !files->isDir(file)) {
        const QString type = pictureType(files->fileInfo(file).suffix());
        if (!type.isEmpty())
            return type;
    }
    return QIdentityProxyModel::data(index, role);
}

QStringList FileListModel::typeNames() {
    QStringList names{QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms")};
    for (const auto& type : kPictureTypes)
        names << QString::fromUtf8(type.second);
    return names;
}

}  // namespace forms
