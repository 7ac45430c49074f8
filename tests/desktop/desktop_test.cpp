// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "modal.h"
#include "program/program_icon.h"
#include "app/unit1.h"
#include "forms/application.h"
#include "ui/tform1.h"

// Shows the real main form and its dialogs and checks what a user would meet: Chinese texts,
// printer choices, whole captions and panel edges, the icon, and silence on the standard error.
// The fixture makes and shows a new form for each test that uses it. A modal dialog holds up the
// call that opens it, so a test first gives whenModalAppears a callback, then opens the dialog;
// the callback reads it, works it and closes it. The drawing tests grab widgets as images and
// compare grey levels, so they depend on pixel positions and not on exact colours.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
// GoogleTest finds these printers by argument-dependent lookup, so they must sit in the namespace
// of QString and QRect: the global one, or Qt's own where Qt is built with one. The macros around
// them cover both. A rectangle prints as "2,2 29x29".
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
QT_END_NAMESPACE

namespace {

// Every message Qt would have printed on the standard error while it lives.
class MessageCatcher {
public:
    // The list outlives each catcher, so it is emptied here or one test would see the messages of
    // another. A second catcher made while this one lives would empty it too.
    MessageCatcher() : previous_(qInstallMessageHandler(&MessageCatcher::keep)) { caught().clear(); }
    ~MessageCatcher() { qInstallMessageHandler(previous_); }
    // Static because Qt's handler is a plain function pointer and carries no object to store into.
    static QStringList& caught() {
        static QStringList messages;
        return messages;
    }

private:
    // The type is dropped, so a debug note counts as much as a warning.
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text) { caught() << text; }
    QtMessageHandler previous_;
};

// A button's text as read, without its access key: "是(&Y)" reads 是.
QString textOf(const QAbstractButton* button) {
    QString text = button->text();
    // Must come before the bare & is removed: "是(Y)" would no longer match. The pattern is tied to
    // the end of the text; a plain "&Open" passes it by and loses its & on the next line.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    return text.remove(QLatin1Char('&'));
}

bool catalogueInstalled() {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_TW.qm"));
}
constexpr const char* kNoCatalogue = "Qt's qtbase_zh_TW catalogue is missing: scripts/install-deps installs it";

// The pixels where two pictures of one size differ clearly: what was drawn
// on the one and not on the other.
QRect differenceBox(const QImage& a, const QImage& b) {
    // Starts null, and uniting a null rectangle with another gives the other. Differences at (3,4)
    // and (6,9) give 3,4 4x6; equal pictures give a null box. The second picture is read at the
    // first one's coordinates, so the sizes must match.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The ink of `text` in `font` on `background`, drawn with nothing in its way.
QRect inkOf(const QString& text, const QFont& font, QRgb background) {
    QImage blank(200, 60, QImage::Format_RGB32);
    blank.fill(background);
    // QImage shares its data until written to, so painting on the copy leaves the blank one bare
    // for the comparison.
    QImage drawn = blank;
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The point is the left end of the baseline, not a corner: 40 rows lie above it and 20 below,
    // room for ascenders and descenders.
    painter.drawText(QPoint(20, 40), text);
    painter.end();
    return differenceBox(drawn, blank);
}

class DesktopTest : public testing::Test {
protected:
    DesktopTest() {
        Unit1::initialization();
        form = std::make_unique<TForm1>();
        form->show();
        // EXPECT and not ASSERT, as ASSERT returns from the function and does not compile in a
        // constructor. A timeout marks the test as failed but its body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::unique_ptr<TForm1> form;
};

TEST(QtLanguageTest, MessageBoxButtonsReadChinese) {
    // Stops here with the one useful hint, where each text below would otherwise fail by itself.
    ASSERT_TRUE(catalogueInstalled()) << kNoCatalogue;
    struct Case {
        forms::MessageButtons buttons;
        QList<QMessageBox::StandardButton> shown;
        QStringList expected;
    };
    const Case cases[] = {
        {forms::MessageButtons::YesNoCancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {"是", "否", "取消"}},
        {forms::MessageButtons::Ok, {QMessageBox::Ok}, {"確定"}},
    };
    for (const auto& c : cases) {
        QStringList read;
        // Runs inside the messageBox call below, so the locals it holds by reference are still
        // alive.
        whenModalAppears([&](QWidget* modal) {
            auto* box = static_cast<QMessageBox*>(modal);
            for (auto b : c.shown)
                read << textOf(box->button(b));
            // Ends the box's loop; without it messageBox would not return.
            box->reject();
        });
        forms::Application::messageBox("q", "c", c.buttons, forms::MessageIcon::None);
        // Compared as whole lists, so a callback that never ran fails too, with nothing read.
        EXPECT_EQ(read, c.expected);
    }
}

// A catalogue that cannot be found leaves Qt in English, without a word.
TEST(QtLanguageTest, MissingCatalogueIsPassedOverQuietly) {
    QTemporaryDir empty;
    MessageCatcher messages;
    EXPECT_EQ(forms::installQtTranslations(empty.path()), nullptr);
    EXPECT_TRUE(MessageCatcher::caught().isEmpty()) << MessageCatcher::caught().join('\n').toStdString();
}

TEST_F(DesktopTest, FileAndColourDialogsReadChinese) {
    ASSERT_TRUE(catalogueInstalled()) << kNoCatalogue;
    struct Case {
        forms::PictureDialog* dialog;
        QDialogButtonBox::StandardButton accept;
        QString title;
        QString acceptText;
    };
    const Case cases[] = {
        {form->OPDialog, QDialogButtonBox::Open, "開啟", "開啟"},
        {form->SPDialog, QDialogButtonBox::Save, "另存新檔", "儲存"},
    };
    for (const auto& c : cases) {
        // The texts are read from the dialog without running it, so no callback is needed.
        QFileDialog* d = c.dialog->dialog();
        EXPECT_EQ(d->windowTitle(), c.title);
        // These object names belong to Qt's own file dialog; a platform's native dialog has no
        // such children to find.
        EXPECT_EQ(d->findChild<QLabel*>("lookInLabel")->text(), "尋找於：");
        EXPECT_EQ(d->findChild<QLabel*>("fileTypeLabel")->text(), "檔案型態：");
        EXPECT_EQ(textOf(d->findChild<QDialogButtonBox*>("buttonBox")->button(c.accept)), c.acceptText);
        EXPECT_EQ(textOf(d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)), "取消");
    }
    // The file types' names are the locale's, whatever the user's.
    EXPECT_EQ(QMimeDatabase().mimeTypeForName("inode/directory").comment(), "資料夾");
    // Filled while the dialog is open and checked after it closes; it stays empty, and fails, if
    // no dialog came.
    QString colourTitle;
    whenModalAppears([&](QWidget* modal) {
        colourTitle = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    });
    form->CDialog->execute();
    EXPECT_EQ(colourTitle, "選擇顏色");
}

TEST_F(DesktopTest, PrinterSetupChoosesPrinterPaperAndOrientationForTheSession) {
    ASSERT_TRUE(catalogueInstalled()) << kNoCatalogue;
    const QString a5 = QPageSize(QPageSize::A5).name();
    // First visit: the PDF writer, which is always offered, on A5 landscape.
    whenModalAppears([&](QWidget* modal) {
        auto* printers = modal->findChild<QComboBox*>("printerName");
        auto* sizes = modal->findChild<QComboBox*>("pageSize");
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(sizes, nullptr);
        EXPECT_EQ(modal->windowTitle(), "列印設定");
        EXPECT_TRUE(modal->isModal());
        EXPECT_EQ(modal->objectName(), "PSDialog");
        EXPECT_EQ(printers->itemText(printers->count() - 1), "列印到檔案（PDF）");
        EXPECT_TRUE(modal->findChild<QRadioButton*>("portrait")->isChecked());
        // The PDF writer is taken as the last entry, however many printers the machine has: with
        // two printers the count is 3 and the index 2.
        printers->setCurrentIndex(printers->count() - 1);
        sizes->setCurrentIndex(sizes->findText(a5));
        modal->findChild<QRadioButton*>("landscape")->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(form->PSDialog->execute());
    // ASSERT, because the lines below use the pointer.
    ASSERT_NE(form->PSDialog->printer(), nullptr);
    EXPECT_EQ(form->PSDialog->printer()->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(form->PSDialog->printer()->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(form->PSDialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);

    // Second visit: it opens on that choice; what is changed and cancelled is not kept.
    whenModalAppears([&](QWidget* modal) {
        EXPECT_EQ(modal->findChild<QComboBox*>("pageSize")->currentText(), a5);
        EXPECT_TRUE(modal->findChild<QRadioButton*>("landscape")->isChecked());
        modal->findChild<QRadioButton*>("portrait")->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(form->PSDialog->execute());
    // Portrait was clicked before Cancel, so landscape here shows that the dialog hands its
    // choices to the printer on OK alone.
    EXPECT_EQ(form->PSDialog->printer()->pageLayout().orientation(), QPageLayout::Landscape);
}

// Each caption at the window font's size, whole, a pixel clear of the bevel.
TEST_F(DesktopTest, ToolButtonCaptionsShowWhole) {
    // QFontInfo tells the size of the font really used, which may differ from the one asked for.
    const int windowFontSize = QFontInfo(form->font()).pixelSize();
    for (forms::SpeedButton* b : {form->penBut, form->lineBut, form->rectangleBut, form->roundrectBut, form->ellispeBut,
                                  form->polygonBut, form->chcolor, form->curveBut, form->eraserBut}) {
        const QString caption = b->text();
        SCOPED_TRACE(caption.toStdString());
        // The centre pixel (16,16) and the inner rectangle below hold for this size only.
        ASSERT_EQ(b->size(), QSize(33, 33));
        EXPECT_EQ(QFontInfo(b->captionFont()).pixelSize(), windowFontSize);
        // Grabbed with and without its caption, the button differs only in the caption's ink; face
        // and bevel are the same in both and drop out.
        const QImage shown = b->grab().toImage();
        b->setText(QString());
        const QImage bare = b->grab().toImage();
        b->setText(caption);
        // Drawn on the button's own face colour, so that smoothed glyph edges blend alike and pass
        // the same threshold.
        const QRect whole = inkOf(caption, b->captionFont(), bare.pixel(16, 16));
        const QRect ink = differenceBox(shown, bare);
        // Covers pixels 2 to 30 of 0 to 32, two clear on each side. A null box is contained in
        // nothing, so a caption that does not show fails here.
        EXPECT_TRUE(QRect(2, 2, 29, 29).contains(ink)) << "caption at " << ink.x() << ',' << ink.y() << ' '
                                                       << ink.width() << 'x' << ink.height();
        // Only sizes are compared, as the two captions are drawn at different places; a clipped
        // one would be smaller.
        EXPECT_EQ(ink.size(), whole.size());
    }
}

// Each panel is a box whose four edges stand out from the face inside it
// along their whole length, within the bar.
TEST_F(DesktopTest, StatusBarShowsItsThreePanelsWhole) {
    const QImage bar = form->SBar->grab().toImage();
    const auto edge = [&](QPoint p, QRgb face) { return std::abs(qGray(bar.pixel(p)) - qGray(face)) > 40; };
    // Running sum of the widths passed so far: after a panel of 100, one of 60 is searched from x
    // 100 to 159.
    int left = 0;
    for (int i = 0; i < form->SBar->panelCount(); ++i) {
        SCOPED_TRACE(i);
        const int width = form->SBar->panelWidth(i);
        const QPoint inside(left + width / 2, bar.height() / 2);
        const QRgb face = bar.pixel(inside);
        // From the inside outwards to the first edge pixel in each direction.
        QRect box(QPoint(inside.x(), inside.y()), QPoint(inside.x(), inside.y()));
        // Each search stops at the panel's own limits. Where no edge is found the box ends on the
        // limit, and the edge checks below fail there.
        while (box.left() > left && !edge({box.left(), inside.y()}, face))
            box.setLeft(box.left() - 1);
        while (box.right() < left + width - 1 && !edge({box.right(), inside.y()}, face))
            box.setRight(box.right() + 1);
        while (box.top() > 0 && !edge({inside.x(), box.top()}, face))
            box.setTop(box.top() - 1);
        while (box.bottom() < bar.height() - 1 && !edge({inside.x(), box.bottom()}, face))
            box.setBottom(box.bottom() + 1);
        EXPECT_GE(box.width(), width - 4);
        EXPECT_GE(box.height(), bar.height() - 6);
        EXPECT_LT(box.bottom(), bar.height() - 1) << "the bottom edge would be the window's last row";
        for (int x = box.left(); x <= box.right(); ++x) {
            EXPECT_TRUE(edge({x, box.top()}, face)) << "top edge open at x " << x;
            EXPECT_TRUE(edge({x, box.bottom()}, face)) << "bottom edge open at x " << x;
        }
        for (int y = box.top(); y <= box.bottom(); ++y) {
            EXPECT_TRUE(edge({box.left(), y}, face)) << "left edge open at y " << y;
            EXPECT_TRUE(edge({box.right(), y}, face)) << "right edge open at y " << y;
        }
        left += width;
    }
}

TEST_F(DesktopTest, OrdinaryUseWritesNothingOnStandardError) {
    // Made after the fixture has shown the form, and gone before the form is destroyed, so neither
    // start-up nor closing is counted.
    MessageCatcher messages;
    const std::function<void()> uses[] = {
        [&] { form->OPDialog->execute(); },
        [&] { form->SPDialog->execute(); },
        [&] { form->CDialog->execute(); },
        [&] { form->PSDialog->execute(); },
        [&] { forms::Application::messageBox("q", "c", forms::MessageButtons::YesNoCancel, forms::MessageIcon::Warning); },
    };
    for (const auto& use : uses) {
        // Set anew before each use, as each opens a modal dialog of its own.
        whenModalAppears([](QWidget* modal) {
            QTest::qWait(50);  // long enough to lay out and paint
            static_cast<QDialog*>(modal)->reject();
        });
        use();
    }
    // The window handle takes window coordinates, so the point on the image is mapped to the form
    // first.
    QTest::mouseMove(form->windowHandle(), form->Image->mapTo(form.get(), QPoint(10, 10)));
    form->grab();
    // The offscreen platform's own note on showing a dialog; the X and
    // Wayland platforms take size hints and say nothing.
    const QStringList said =
        MessageCatcher::caught().filter(QRegularExpression("^(?!This plugin does not support propagateSizeHints)"));
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
}

TEST_F(DesktopTest, MainWindowCarriesTheProgramIcon) {
    useProgramIcon();
    // Compared as Qt holds pixmaps, premultiplied.
    for (int size : {16, 24, 32, 48, 64}) {
        // Both %1 take the size: 16 gives "/16x16/apps/...".
        const QImage drawn =
            QImage(QStringLiteral(HUABU_ICON_DIR "/%1x%1/apps/io.github.huabu.Huabu.png").arg(size))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(drawn.isNull());
        // Brought to the same format as the file's picture, since the comparison below is exact,
        // pixel for pixel.
        const QImage shown = form->windowIcon().pixmap(size).toImage().convertToFormat(drawn.format());
        // An icon gives a smaller pixmap when it holds none of the size asked for, so a missing
        // size shows up here.
        EXPECT_EQ(shown.size(), drawn.size());
        EXPECT_TRUE(shown == drawn) << size;
    }
}

}  // namespace
