// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog's preview: a picture selected in the dialog is shown at
// the preview's size as Qt's scaling of the whole picture showed it, and a
// file that cannot be read leaves the preview empty.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>

#include "forms/picture_dialog.h"
#include "test_bytes.h"

namespace {

using testbytes::Bytes;
using testbytes::operator+;

void write(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

TEST(PictureDialogPreview, ShowsTheSelectedPictureScaledAndNothingForABrokenFile) {
    QTemporaryDir folder;
    constexpr int kWidth = 800, kHeight = 600;
    Bytes rows(std::size_t(kWidth) * 3 * kHeight);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 7 + i / 2400);
    const QString picture = folder.filePath(QStringLiteral("picture.bmp"));
    write(picture, testbytes::bmpFile({kWidth, kHeight, 24}, rows));
    const QString broken = folder.filePath(QStringLiteral("broken.bmp"));
    write(broken, testbytes::bmpFile({kWidth, kHeight, 24}, Bytes(100)));

    forms::PictureDialog dialog(nullptr, QStringLiteral("OPDialog"), forms::PictureDialog::Mode::Open);
    QFileDialog* d = dialog.dialog();
    auto* preview = d->findChild<QLabel*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);

    emit d->currentChanged(picture);
    const QImage shown = preview->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage before = QImage(picture).convertToFormat(QImage::Format_ARGB32).scaled(160, 160, Qt::KeepAspectRatio);
    ASSERT_EQ(shown.size(), QSize(160, 120));
    EXPECT_EQ(shown, before);

    emit d->currentChanged(broken);
    EXPECT_TRUE(preview->pixmap().isNull());
}

}  // namespace
