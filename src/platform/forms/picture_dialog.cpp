// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/picture_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <new>

#include "forms/file_list_model.h"
#include "forms/shown_image.h"
#include "pictures/preview/picture_preview.h"

namespace forms {

namespace {

constexpr int kPreviewSize = 160;

// Qt reads a type-list entry as "text (pattern pattern ...)"; with the
// details hidden it shows the text alone, exactly as given.
QStringList qtNameFilters(const std::vector<FilterEntry>& filter) {
    QStringList list;
    for (const auto& entry : filter)
        list << entry.text + QStringLiteral(" (") + entry.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return list;
}

// No preview for a file that cannot be read, or that memory cannot hold.
// The picture is decoded at the preview's size, whatever its own.
QPixmap previewOf(const QString& path) {
    try {
        auto preview = pictures::loadPreview(path.toStdString(), kPreviewSize, kPreviewSize);
        if (!preview)
            return {};
        const pictures::ArgbImage& shown = preview.value();
        const QImage image = wrapPixels(shown.pixels.data(), shown.width, shown.height, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        // The wrapped pixels end with this call: the pixmap takes a copy.
        return QPixmap::fromImage(image.copy());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void addPreview(QFileDialog* dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
    if (!grid)
        return;
    auto* preview = new QLabel(dialog);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedSize(kPreviewSize, kPreviewSize);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { preview->setPixmap(previewOf(path)); });
}

// Room for the widest text a column shows for ordinary picture files: Qt
// sizes the columns for short English texts, which cuts off the Chinese
// file types and dates and the sizes of the locales.
int columnWidth(const QFontMetrics& metrics, const QStringList& samples) {
    int widest = 0;
    for (const QString& text : samples)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 3 * metrics.averageCharWidth();
}

QStringList sizeSamples() {
    QStringList samples;
    for (qint64 bytes : {qint64(1023), qint64(1023) << 10, qint64(1023) << 20, qint64(1023) << 30})
        samples << FileListModel::sizeText(bytes - 1);
    return samples;
}

QStringList dateSamples() {
    return {FileListModel::modifiedText(QDateTime(QDate(2028, 12, 28), QTime(23, 59)))};
}

// Widens the size, type and date columns to their texts, and the dialog as
// far as the columns need beside the sidebar and the preview. Done when the
// dialog is first shown, when its layout has given the list its width and
// before it is placed over its owner; afterwards the dialog keeps whatever
// size the user gives it.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QFileDialog* dialog)
        : QObject(dialog), dialog_(dialog), list_(dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        if (!list_)
            return;
        QHeaderView* header = list_->header();
        const QFontMetrics metrics(list_->font());
        header->resizeSection(1, columnWidth(metrics, sizeSamples()));
        header->resizeSection(2, columnWidth(metrics, FileListModel::typeNames()));
        header->resizeSection(3, columnWidth(metrics, dateSamples()));
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            dialog_->removeEventFilter(this);
            widen();
        }
        return false;
    }

private:
    void widen() {
        QHeaderView* header = list_->header();
        const int needed = header->sectionPosition(3) + header->sectionSize(3) + 2 * list_->frameWidth() +
                           list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
        // The splitter may share the new width with the sidebar, so measure again.
        for (int turn = 0; turn < 3; ++turn) {
            const int lacking = needed - list_->width();
            if (lacking <= 0)
                break;
            dialog_->resize(dialog_->width() + lacking, dialog_->height());
            dialog_->layout()->activate();
        }
    }

    QFileDialog* dialog_;
    QTreeView* list_;
};

// Qt would append the default extension to every name typed without one, so
// that a file without an extension could never be opened. The open dialog
// tries the name with the extension first and otherwise takes it as typed.
// Qt knows nothing of that: it greys out 開啟 for a typed name that does not
// exist as it stands, and ignores selectFile() while the user has the focus
// in the name field, as a user typing always has. So the button is kept
// usable for such a name and the name is completed in the field itself.
class OpenFileDialog : public QFileDialog {
public:
    OpenFileDialog(QWidget* parent, QString defaultExt) : QFileDialog(parent), defaultExt_(std::move(defaultExt)) {
        edit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Qt's own check runs first, on the same signal.
        if (edit_)
            connect(edit_, &QLineEdit::textChanged, this, [this] { keepOpenUsable(); });
    }

    void accept() override {
        const QString withExt = typedWithExtension();
        // The whole path: a name typed with a folder is in that folder, not
        // in the one the dialog shows.
        if (!withExt.isEmpty() && edit_)
            edit_->setText(withExt);
        else if (!withExt.isEmpty())
            selectFile(withExt);
        QFileDialog::accept();
    }

protected:
    // The accept mode Qt is given after construction makes the buttons anew.
    void showEvent(QShowEvent* event) override {
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (open != openButton_) {
            openButton_ = open;
            if (open)
                open->installEventFilter(this);
        }
        QFileDialog::showEvent(event);
        keepOpenUsable();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == openButton_ && event->type() == QEvent::EnabledChange)
            keepOpenUsable();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // The file the one name typed means with the default extension, when it
    // does not exist as typed and does with the extension; otherwise empty.
    QString typedWithExtension() const {
        if (defaultExt_.isEmpty())
            return {};
        const QStringList files = selectedFiles();
        if (files.size() != 1)
            return {};
        const QFileInfo typed(files.constFirst());
        const QString withExt = files.constFirst() + QLatin1Char('.') + defaultExt_;
        if (typed.suffix().isEmpty() && !typed.exists() && QFileInfo(withExt).isFile())
            return withExt;
        return {};
    }

    void keepOpenUsable() {
        if (openButton_ && !openButton_->isEnabled() && !typedWithExtension().isEmpty())
            openButton_->setEnabled(true);
    }

    QString defaultExt_;
    QLineEdit* edit_ = nullptr;
    QPointer<QPushButton> openButton_;
};

// Keeps Qt's name field in the user's hands. Reopened on the name last
// confirmed, the field's text is selected until the user types or clicks in
// it, so that typing replaces the name instead of running on from its end.
// Qt may put the name back in while the folder loads, or when a change in
// the folder or above it moves the list's selection: setting the same text
// again clears the selection without a change of text, so the selection
// itself is watched, and taken back until the user acts. The
// field's completion pop-up closes with the dialog, and one that a folder
// finishing its loading opens after the dialog has gone is closed at once.
class NameField : public QObject {
public:
    explicit NameField(QFileDialog* dialog)
        : QObject(dialog), dialog_(dialog), edit_(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        dialog->installEventFilter(this);
        if (!edit_)
            return;
        connect(edit_, &QLineEdit::textChanged, this, &NameField::selectAgainLater);
        connect(edit_, &QLineEdit::selectionChanged, this, &NameField::selectAgainLater);
        connect(edit_, &QLineEdit::textEdited, this, [this] { selecting_ = false; });
        edit_->installEventFilter(this);
        if (QCompleter* completer = edit_->completer())
            completer->popup()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_) {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::InputMethod:
                selecting_ = false;  // the user's own cursor and selection
                break;
            default:
                break;
            }
            return false;
        }
        if (watched == dialog_ && event->type() == QEvent::Show && edit_) {
            selecting_ = true;
            edit_->setFocus(Qt::OtherFocusReason);
            edit_->selectAll();
        } else if (watched == dialog_ && event->type() == QEvent::Hide) {
            selecting_ = false;
            closePopup();
        } else if (watched != dialog_ && event->type() == QEvent::Show && !dialog_->isVisible()) {
            QTimer::singleShot(0, this, [this] { closePopup(); });
        }
        return false;
    }

private:
    void selectAgainLater() {
        if (selecting_)
            QTimer::singleShot(0, this, [this] {
                if (selecting_ && edit_->selectedText() != edit_->text())
                    edit_->selectAll();
            });
    }

    void closePopup() {
        if (edit_ && edit_->completer() && edit_->completer()->popup()->isVisible())
            edit_->completer()->popup()->hide();
    }

    QFileDialog* dialog_;
    QLineEdit* edit_;
    bool selecting_ = false;
};

}  // namespace

PictureDialog::PictureDialog(QWidget* owner, const QString& name, Mode mode)
    : QObject(owner), owner_(owner), mode_(mode) {
    setObjectName(name);
}

PictureDialog::~PictureDialog() {
    delete dialog_.data();
}

QFileDialog* PictureDialog::dialog() {
    if (dialog_)
        return dialog_;
    if (mode_ == Mode::Open)
        dialog_ = new OpenFileDialog(owner_, defaultExt_);
    else
        dialog_ = new QFileDialog(owner_);
    dialog_->setObjectName(objectName());
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setOption(QFileDialog::HideNameFilterDetails);
    dialog_->setOption(QFileDialog::DontConfirmOverwrite, !options_.overwritePrompt);
    dialog_->setAcceptMode(mode_ == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog_->setFileMode(options_.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog_->setSizeGripEnabled(options_.enableSizing);
    if (mode_ == Mode::Save)
        dialog_->setDefaultSuffix(defaultExt_);
    const QStringList filters = qtNameFilters(filter_);
    dialog_->setNameFilters(filters);
    if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
        dialog_->selectNameFilter(filters.at(filterIndex_ - 1));
    dialog_->setProxyModel(new FileListModel(dialog_));
    addPreview(dialog_);
    new NameField(dialog_);
    new ColumnFitter(dialog_);
    return dialog_;
}

bool PictureDialog::execute() {
    QFileDialog* d = dialog();
    // A cancelled visit leaves no trace: the dialog opens again on the entry
    // and the name last confirmed in it.
    const QStringList filters = qtNameFilters(filter_);
    if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
        d->selectNameFilter(filters.at(filterIndex_ - 1));
    if (!fileName_.isEmpty())
        d->selectFile(fileName_);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return false;
    fileName_ = d->selectedFiles().constFirst();
    // With the details hidden Qt reports the entry by its text alone.
    const QString chosen = d->selectedNameFilter();
    for (std::size_t i = 0; i < filter_.size(); ++i)
        if (filter_[i].text == chosen || qtNameFilters({filter_[i]}).constFirst() == chosen)
            filterIndex_ = static_cast<int>(i) + 1;
    return true;
}

}  // namespace forms
