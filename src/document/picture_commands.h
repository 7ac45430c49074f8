// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

#include "forms/picture_control.h"
#include "forms/picture_dialog.h"
#include "forms/print_dialogs.h"

namespace document {

// A name from a dialog as the file system spells it.
std::string fileSystemName(const QString& fileName);

// 複製到: writes the whole picture to a file chosen in the save dialog. The
// document's caption, name and saved state are not touched.
void copyPictureTo(forms::PictureDialog& saveDialog, forms::PictureControl& image);

// 貼上來源: replaces the whole picture by one read from a file chosen in the
// open dialog, without marking the document changed.
void pastePictureFrom(forms::PictureDialog& openDialog, forms::PictureControl& image);

// 設定列印格式: the printer set-up dialog; what is chosen stays with the
// printer settings, which nothing here reads.
void setUpPrinter(forms::PrinterSetupDialog& dialog);

}  // namespace document
