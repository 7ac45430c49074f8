// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/picture_commands.h"

#include <QFile>

namespace document {

// The two picture commands run their dialog first and reach the picture control only when it
// reports true, passing the chosen name in the file system's encoding; otherwise they return with
// no file read or written.
std::string fileSystemName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

void copyPictureTo(forms::PictureDialog& saveDialog, forms::PictureControl& image) {
    if (!saveDialog.execute())
        return;
    image.saveToFile(fileSystemName(saveDialog.fileName()));
}

void pastePictureFrom(forms::PictureDialog& openDialog, forms::PictureControl& image) {
    if (!openDialog.execute())
        return;
    image.loadFromFile(fileSystemName(openDialog.fileName()));
}

void setUpPrinter(forms::PrinterSetupDialog& dialog) {
    dialog.execute();
}

}  // namespace document
