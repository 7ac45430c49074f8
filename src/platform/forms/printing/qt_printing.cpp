// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's print support behind the program's printing interface, built as a
// module that the program loads the first time it shows a print dialog.
#include "forms/printing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {

// The dialog's labels are Qt's own words from Qt's own dialogs, so that it
// speaks whatever language Qt's catalogue gives the others.
QString qtText(const char* context, const char* text) {
    // Context and text must match Qt's source strings exactly: a pair that the loaded catalogue
    // lacks comes back as the given text, untranslated.
    return QCoreApplication::translate(context, text);
}

// Sizes offered when the printer names none, as the PDF writer does not.
std::vector<QPageSize> commonPageSizes() {
    std::vector<QPageSize> sizes;
    for (auto id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5, QPageSize::Letter,
                    QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
        sizes.emplace_back(id);
    return sizes;
}

// The constructor fills the widgets from a printer it only reads, and nothing is written back
// until applyTo() is called, so cancelling needs no undo. showPrinter() refills everything that
// depends on the printer picked, at the start and after each change.
class PrinterSetupWindow : public QDialog {
public:
    PrinterSetupWindow(QWidget* owner, const QPrinter& current) : QDialog(owner) {
        setWindowTitle(qtText("QPrintPreviewDialog", "Page setup"));

        auto* printerBox = new QGroupBox(qtText("QPrintWidget", "Printer"), this);
        printers_ = new QComboBox(printerBox);
        printers_->setObjectName(QStringLiteral("printerName"));
        // The entry shows the description where there is one, but carries the printer name as its
        // data, since the lookups and applyTo() go by name.
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            printers_->addItem(info.description().isEmpty() ? info.printerName() : info.description(),
                               info.printerName());
        // An empty name stands for the PDF writer, which is always there.
        printers_->addItem(qtText("QPrintDialog", "Print to File (PDF)"), QString());
        type_ = new QLabel(printerBox);
        location_ = new QLabel(printerBox);
        auto* printerForm = new QFormLayout(printerBox);
        auto* nameLabel = new QLabel(qtText("QPrintWidget", "&Name:"), printerBox);
        nameLabel->setBuddy(printers_);
        printerForm->addRow(nameLabel, printers_);
        printerForm->addRow(qtText("QPrintWidget", "Type:"), type_);
        printerForm->addRow(qtText("QPrintWidget", "Location:"), location_);

        auto* paperBox = new QGroupBox(qtText("QPageSetupWidget", "Paper"), this);
        sizes_ = new QComboBox(paperBox);
        sizes_->setObjectName(QStringLiteral("pageSize"));
        auto* paperForm = new QFormLayout(paperBox);
        paperForm->addRow(qtText("QPageSetupWidget", "Page size:"), sizes_);

        auto* orientationBox = new QGroupBox(qtText("QPageSetupWidget", "Orientation"), this);
        // The two buttons share a parent, which makes them exclusive: checking one unchecks the
        // other, so applyTo() needs to read only landscape_.
        portrait_ = new QRadioButton(qtText("QPageSetupWidget", "Portrait"), orientationBox);
        portrait_->setObjectName(QStringLiteral("portrait"));
        landscape_ = new QRadioButton(qtText("QPageSetupWidget", "Landscape"), orientationBox);
        landscape_->setObjectName(QStringLiteral("landscape"));
        auto* orientationRow = new QVBoxLayout(orientationBox);
        orientationRow->addWidget(portrait_);
        orientationRow->addWidget(landscape_);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // Made without a parent; addLayout() below hands it to the window's layout.
        auto* pageRow = new QHBoxLayout;
        pageRow->addWidget(paperBox, 1);
        pageRow->addWidget(orientationBox);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(printerBox);
        layout->addLayout(pageRow);
        layout->addWidget(buttons);

        const QString name = current.outputFormat() == QPrinter::PdfFormat ? QString() : current.printerName();
        // A printer that is no longer listed gives -1 and falls back to the first entry, which
        // exists because the PDF entry is added unconditionally.
        const int index = printers_->findData(name);
        printers_->setCurrentIndex(index >= 0 ? index : 0);
        // Called directly, before the signal is connected: the selection made above must not
        // trigger a refill from chosenSize(), which has no size to give while the list is still
        // empty.
        showPrinter(current.pageLayout().pageSize());
        // chosenSize() is evaluated before showPrinter() replaces the list, and returns a copy, so
        // the size picked under the previous printer carries over: A5 stays A5 if the new printer
        // offers it.
        connect(printers_, &QComboBox::currentIndexChanged, this, [this] { showPrinter(chosenSize()); });
        (current.pageLayout().orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    }

    // Settles the output format and printer first, then the page, so that the size and orientation
    // are set on the printer they were chosen for. An empty name selects PDF output.
    void applyTo(QPrinter& printer) const {
        const QString name = printers_->currentData().toString();
        if (name.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
        } else {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(name);
        }
        printer.setPageSize(chosenSize());
        printer.setPageOrientation(landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

private:
    // The combo box index is also the index into pageSizes_. With nothing selected it is -1, and
    // the result is an invalid size, which showPrinter() takes as no wish at all.
    QPageSize chosenSize() const {
        const int i = sizes_->currentIndex();
        return i >= 0 && i < static_cast<int>(pageSizes_.size()) ? pageSizes_[static_cast<std::size_t>(i)] : QPageSize();
    }

    // Shows what the chosen printer is and the sizes it takes, keeping
    // `wanted` when the printer has it and otherwise the printer's default.
    void showPrinter(const QPageSize& wanted) {
        const QString name = printers_->currentData().toString();
        // The info is null for the PDF writer and for a name Qt no longer finds; both then get the
        // common sizes and A4 below. A real printer that reports no sizes gets the common ones
        // too, but keeps its own default.
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
        type_->setText(name.isEmpty() ? qtText("QPrintDialog", "Local file") : info.makeAndModel());
        location_->setText(info.location());
        const QList<QPageSize> offered = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
        pageSizes_.assign(offered.begin(), offered.end());
        if (pageSizes_.empty())
            pageSizes_ = commonPageSizes();
        const QPageSize fallback = info.isNull() ? QPageSize(QPageSize::A4) : info.defaultPageSize();
        // Clearing and refilling would otherwise signal selections that last only until the right
        // one is set.
        QSignalBlocker quiet(sizes_);
        sizes_->clear();
        int chosen = -1;
        for (std::size_t i = 0; i < pageSizes_.size(); ++i) {
            sizes_->addItem(pageSizes_[i].name());
            // Sizes are compared by dimensions, not by name, and the first match wins. With A4, A5
            // and Letter offered and A5 wanted, chosen becomes 1 and the loop below is skipped.
            if (chosen < 0 && wanted.isValid() && pageSizes_[i].isEquivalentTo(wanted))
                chosen = static_cast<int>(i);
        }
        // Runs only when the wanted size was not found. For the PDF writer's list, which starts
        // A3, A4, an unmatched wish ends at index 1.
        for (std::size_t i = 0; chosen < 0 && i < pageSizes_.size(); ++i)
            if (pageSizes_[i].isEquivalentTo(fallback))
                chosen = static_cast<int>(i);
        // When the default is not offered either, the first size is taken; the list cannot be
        // empty here.
        sizes_->setCurrentIndex(chosen >= 0 ? chosen : 0);
    }

    QComboBox* printers_;
    QLabel* type_;
    QLabel* location_;
    QComboBox* sizes_;
    // Parallel to the entries of sizes_, so the two must be refilled together and in the same
    // order.
    std::vector<QPageSize> pageSizes_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
};

// The printer is made only when the set-up dialog is first shown: finding
// printers can take long, and the program never prints.
class QtPrinting : public forms::Printing {
public:
    bool setUpPrinter(QWidget* owner, const QString& dialogName) override {
        if (!printer_)
            printer_ = std::make_unique<QPrinter>();
        // The window is built anew for each call and starts from the printer's present settings,
        // so an earlier confirmed choice shows up again.
        PrinterSetupWindow dialog(owner, *printer_);
        dialog.setObjectName(dialogName);
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.applyTo(*printer_);
        return true;
    }

    const QPrinter* printer() const override { return printer_.get(); }

    bool print(QWidget* owner, const QString& dialogName) override {
        // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after
        // the dialog. It is separate from printer_, so choices made in the set-up dialog do not
        // reach it.
        QPrinter printer;
        QPrintDialog dialog(&printer, owner);
        dialog.setObjectName(dialogName);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace

// C linkage keeps the name unmangled, so that the loader can resolve it as a plain string.
extern "C" Q_DECL_EXPORT forms::Printing* huabuNewPrinting() {
    return new QtPrinting;
}
