// SPDX-License-Identifier: GPL-3.0-or-later
// New, Open, Save, Save As and the close check. The document's name is the
// window's caption and nothing else; `saved` and `askFileName` of the editor
// state say whether it has changes and whether Save must ask for a file.
#include "document/file_commands.h"

#include "app/unit1.h"
#include "document/picture_commands.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/picture_control.h"
#include "forms/picture_dialog.h"

namespace document {

namespace {

enum class Answer { Save, Discard, Cancel };

Answer askToSaveChanges() {
    const auto result =
        forms::Application::messageBox(QStringLiteral("檔案已變更，是否儲存變更？"), QStringLiteral("記事本"),
                                       forms::MessageButtons::YesNoCancel, forms::MessageIcon::Warning);
    switch (result) {
    case forms::MessageResult::Yes: return Answer::Save;
    case forms::MessageResult::No: return Answer::Discard;
    default: return Answer::Cancel;
    }
}

// Runs Save as if the user had chosen it, through whatever handler the menu
// item has. A failed save raises its error through here to the caller;
// a save dialog that is cancelled leaves the document unsaved, which is
// what tells the caller to stop.
bool saveAsTheUserWould(DocumentControls& c) {
    c.saveItem.OnClick.invoke(&c.saveItem);
    return Unit1::saved;
}

// Asks before unsaved changes are lost: true when the caller may go on.
bool changesMayBeLeft(DocumentControls& c) {
    if (Unit1::saved)
        return true;
    switch (askToSaveChanges()) {
    case Answer::Save: return saveAsTheUserWould(c);
    case Answer::Discard: return true;
    case Answer::Cancel: break;
    }
    return false;
}

// Asks for a name, writes the picture there and takes the name as the
// caption; false when the dialog is cancelled (a failed write throws).
bool saveUnderChosenName(DocumentControls& c) {
    if (!c.saveDialog.execute())
        return false;
    const QString chosen = c.saveDialog.fileName();
    c.image.saveToFile(fileSystemName(chosen));
    c.form.setCaption(chosen);
    Unit1::askFileName = false;
    return true;
}

}  // namespace

QString untitledName() {
    return QStringLiteral("未命名檔案");
}

void saveDocument(DocumentControls& c) {
    const QString name = c.form.caption();
    // An untitled document has no file to go back to: writing to its caption
    // would make a file called 未命名檔案 wherever the program was started,
    // over any file of that name, so it asks as a first save does.
    if (!Unit1::askFileName && name != untitledName()) {
        c.image.saveToFile(fileSystemName(name));
        Unit1::saved = true;
        return;
    }
    if (saveUnderChosenName(c))
        Unit1::saved = true;
}

// Save As leaves `saved` as it was.
void saveDocumentAs(DocumentControls& c) {
    saveUnderChosenName(c);
}

void newDocument(DocumentControls& c) {
    // Cleared whatever the answer, Cancel included.
    Unit1::askFileName = false;
    if (!changesMayBeLeft(c))
        return;
    c.form.setCaption(untitledName());
    Unit1::saved = true;
}

void openDocument(DocumentControls& c) {
    if (!changesMayBeLeft(c))
        return;
    if (!c.openDialog.execute())
        return;
    const QString chosen = c.openDialog.fileName();
    c.image.loadFromFile(fileSystemName(chosen));
    c.form.setCaption(chosen);
    Unit1::saved = true;
    Unit1::askFileName = true;
}

void closeQuery(DocumentControls& c, bool& canClose) {
    if (Unit1::saved) {
        canClose = true;
        return;
    }
    if (!changesMayBeLeft(c)) {
        canClose = false;
        return;
    }
    forms::Application::terminate();
}

}  // namespace document
