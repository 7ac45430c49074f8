// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QFileDialog;
class QWidget;

namespace forms {

// One entry of a file dialog's type list: the text shown and its patterns.
struct FilterEntry {
    QString text;
    QStringList patterns;
};

struct PictureDialogOptions {
    bool hideReadOnly = false;     // Qt's dialog has no read-only check box to show
    bool fileMustExist = false;
    bool overwritePrompt = false;  // ask before an existing file is replaced
    bool enableSizing = false;
};

// An open- or save-picture dialog with a preview of the selected picture.
// The Qt dialog is made at its first use and kept, so that it opens on the
// folder, file type and name last confirmed in it.
class PictureDialog : public QObject {
public:
    enum class Mode { Open, Save };

    PictureDialog(QWidget* owner, const QString& name, Mode mode);
    ~PictureDialog() override;

    void setFilter(std::vector<FilterEntry> filter) { filter_ = std::move(filter); }
    const std::vector<FilterEntry>& filter() const { return filter_; }
    // 1-based, as the entries are numbered for the user.
    void setFilterIndex(int index) { filterIndex_ = index; }
    int filterIndex() const { return filterIndex_; }
    void setDefaultExt(const QString& ext) { defaultExt_ = ext; }
    QString defaultExt() const { return defaultExt_; }
    void setOptions(PictureDialogOptions options) { options_ = options; }
    PictureDialogOptions options() const { return options_; }
    Mode mode() const { return mode_; }

    // Shows the dialog modally; true when the user confirmed a file.
    bool execute();
    QString fileName() const { return fileName_; }

    // The Qt dialog, made with the settings above at the first call.
    QFileDialog* dialog();

private:
    QWidget* owner_;
    Mode mode_;
    std::vector<FilterEntry> filter_;
    int filterIndex_ = 1;
    QString defaultExt_;
    PictureDialogOptions options_;
    QString fileName_;
    QPointer<QFileDialog> dialog_;
};

}  // namespace forms
