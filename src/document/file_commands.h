// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace forms {
class Form;
class MenuItem;
class PictureControl;
class PictureDialog;
}  // namespace forms

namespace document {

// The controls of the main window that the file commands work on.
struct DocumentControls {
    forms::Form& form;                // its caption is the document's name
    forms::PictureControl& image;     // the picture saved and opened
    forms::PictureDialog& openDialog;
    forms::PictureDialog& saveDialog;
    forms::MenuItem& saveItem;        // 儲存檔案: New, Open and the close check save through its click
};

// The caption of a document that has no file yet.
QString untitledName();

// 開新檔案: a new untitled document; the picture stays as it is.
void newDocument(DocumentControls& controls);
// 開啟舊檔: replaces the picture by a file chosen in the open dialog.
void openDocument(DocumentControls& controls);
// 儲存檔案: writes to the document's file, or asks for one.
void saveDocument(DocumentControls& controls);
// 另存新檔: writes to a file chosen in the save dialog and names the
// document after it, without marking it saved.
void saveDocumentAs(DocumentControls& controls);
// The main window's close query: asks before unsaved changes are lost.
void closeQuery(DocumentControls& controls, bool& canClose);

}  // namespace document
