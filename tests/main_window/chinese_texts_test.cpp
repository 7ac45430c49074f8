// SPDX-License-Identifier: GPL-3.0-or-later
// Walks every window the program can open, in each view and state that
// changes its texts, and finds no English word in what it shows but the
// texts the program itself keeps in English.
#include <QAction>
#include <QColorDialog>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include "main_window_fixture.h"
#include "modal.h"
#include "shown_texts.h"

namespace {

class ChineseTextsTest : public MainWindowTest {
protected:
    ChineseTextsTest() {
        QDir dir(folder.path());
        dir.mkdir(QStringLiteral("相簿"));
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(name.endsWith(QLatin1String("wmf")) ? 100 : 89600, 'x'));
        }
    }

    // Fails for each text of `window` with an English word in it.
    void expectChinese(QWidget* window, const QString& state) {
        for (const ShownText& shown : shownTexts(window)) {
            if (programTexts.contains(shown.text) || isProgramMessage(shown.text))
                continue;
            const QStringList words = latinWords(withoutUserNames(shown.text), units);
            EXPECT_TRUE(words.isEmpty()) << state.toStdString() << ": " << shown.where.toStdString() << ": \""
                                         << shown.text.toStdString() << "\"";
        }
    }

    // File and folder names are the user's, not the program's texts.
    QString withoutUserNames(QString text) const {
        static const QRegularExpression path(QStringLiteral("(/[^/\\s'\"]*)+"));
        text.remove(path);
        for (const QString& name : files)
            text.remove(name);
        text.remove(missing);
        text.remove(QDir::home().dirName());
        return text;
    }
    static bool isProgramMessage(const QString& text) {
        for (const char* message : {"Unknown picture file extension", "Cannot open file", "Bitmap image is not valid",
                                    "Icon image is not valid", "Metafile is not valid", "Stream read error",
                                    "Cannot create file", "Can only modify an image if it contains a bitmap"})
            if (text.startsWith(QLatin1String(message)))
                return true;
        return false;
    }

    // Opens the context menu of `view` at `place` and checks it.
    void expectChineseMenu(QAbstractItemView* view, QPoint place, const QString& state) {
        whenPopupAppears([&](QWidget* menu) {
            expectChinese(menu, state);
            menu->close();
        });
        emit view->customContextMenuRequested(place);
    }

    // The context menus of the dialog's text fields and spin boxes.
    void expectChineseEditMenus(QWidget* dialog, const QString& name) {
        for (auto* edit : dialog->findChildren<QLineEdit*>()) {
            if (!edit->isVisibleTo(dialog))
                continue;
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            expectChinese(menu.get(), name + " text field menu");
        }
        for (auto* spin : dialog->findChildren<QAbstractSpinBox*>()) {
            whenPopupAppears([&](QWidget* menu) {
                expectChinese(menu, name + " spin box menu");
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), spin->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(spin, &event);
        }
    }

    // The file dialog in its folder, in detail and list view, with its
    // context menus and the question before a file is deleted.
    void walkFileDialog(QFileDialog* d, const QString& name) {
        d->setDirectory(folder.path());
        auto* details = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == 5; }));
        QTest::qWait(200);  // types and sizes come in after the names
        expectChinese(d, name + " detail view");
        // A picture, not the subfolder, whichever order the rows came in.
        QModelIndex file;
        for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row) {
            const QModelIndex at = details->model()->index(row, 0, details->rootIndex());
            if (at.data().toString().endsWith(QLatin1String(".bmp")))
                file = at;
        }
        ASSERT_TRUE(file.isValid());
        expectChineseMenu(details, details->visualRect(file).center(), name + " menu on a file");
        expectChineseMenu(details, details->viewport()->rect().bottomRight() - QPoint(5, 5),
                          name + " menu on no file");
        if (auto* sidebar = d->findChild<QAbstractItemView*>(QStringLiteral("sidebar")))
            expectChineseMenu(sidebar, sidebar->visualRect(sidebar->model()->index(0, 0)).center(),
                              name + " sidebar menu");

        details->setCurrentIndex(file);
        bool asked = false;
        whenMessageBoxAppears([&](QWidget* question) {
            asked = true;
            expectChinese(question, name + " delete question");
            auto* box = static_cast<QMessageBox*>(question);
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        });
        d->findChild<QAction*>(QStringLiteral("qt_delete_action"))->trigger();
        EXPECT_TRUE(asked) << qPrintable(name);

        expectChineseEditMenus(d, name);

        d->findChild<QToolButton*>(QStringLiteral("listModeButton"))->click();
        expectChinese(d, name + " list view");
        auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
        expectChineseMenu(list, list->visualRect(list->model()->index(0, 0, list->rootIndex())).center(),
                          name + " list view menu");
        d->findChild<QToolButton*>(QStringLiteral("detailModeButton"))->click();
    }

    QTemporaryDir folder;
    const QStringList files = {QStringLiteral("房子.bmp"), QStringLiteral("圖示.ico"), QStringLiteral("小.wmf"),
                               QStringLiteral("畫.emf")};
    // A name typed into the open dialog that no file has.
    const QString missing = QStringLiteral("不在.bmp");
    // Texts the program's own tables keep as they are.
    const QStringList programTexts = {
        QStringLiteral("Button2"),           QStringLiteral("本軟體為模擬Pintello"),
        QStringLiteral("JPEG(*.jpg)"),       QStringLiteral("JPEG(*.jpg,*.jpeg)"),
        QStringLiteral("GIF(*.gif)"),        QStringLiteral("ICO (*.ico)"),
        QStringLiteral("PNG(*.png)"),        QStringLiteral("點陣圖檔案(*.bmp)"),
        QGuiApplication::applicationDisplayName(),
    };
    // Symbols that are no words: units of size, and the key names of
    // shortcuts as keyboards print them.
    const QStringList units = {QStringLiteral("KiB"), QStringLiteral("MiB"), QStringLiteral("GiB"),
                               QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Alt"),
                               QStringLiteral("Del")};
};

TEST_F(ChineseTextsTest, MainWindowAndItsMenus) {
    expectChinese(form.get(), "main window");
    for (QMenu* menu : form->findChildren<QMenu*>())
        expectChinese(menu, "menu " + menu->title());
}

TEST_F(ChineseTextsTest, FileDialogs) {
    const std::pair<QAction*, QString> commands[] = {{form->mFopen->action(), "open dialog"},
                                                     {form->mFsaveas->action(), "save dialog"}};
    for (const auto& command : commands) {
        // Captured by reference, as the answer outlives the timer that runs it.
        const QString& name = command.second;
        whenModalAppears([&](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            walkFileDialog(d, name);
            if (d->acceptMode() == QFileDialog::AcceptOpen) {
                // A name that is not there is refused with a message box.
                bool refused = false;
                whenMessageBoxAppears([&](QWidget* box) {
                    refused = true;
                    expectChinese(box, name + " file not found");
                    static_cast<QMessageBox*>(box)->accept();
                });
                // A row still selected in the list would be taken over the typed name.
                for (const char* list : {"listView", "treeView"})
                    d->findChild<QAbstractItemView*>(QLatin1String(list))->selectionModel()->clearSelection();
                typeName(d, missing);
                static_cast<QDialog*>(d)->accept();
                EXPECT_TRUE(refused);
            }
            d->reject();
        });
        command.first->trigger();
    }
}

TEST_F(ChineseTextsTest, ColourDialogAndItsScreenPicker) {
    whenModalAppears([&](QWidget* modal) {
        expectChinese(modal, "colour dialog");
        expectChineseEditMenus(modal, "colour dialog");
        const QString pick = QCoreApplication::translate("QColorDialog", "&Pick Screen Color");
        for (auto* button : modal->findChildren<QPushButton*>())
            if (button->text() == pick)
                button->click();
        expectChinese(modal, "colour dialog picking from the screen");
        QTest::keyClick(modal, Qt::Key_Escape);
        static_cast<QDialog*>(modal)->reject();
    });
    form->mCedit->action()->trigger();
}

TEST_F(ChineseTextsTest, PrinterSetupForEachPrinter) {
    whenModalAppears([&](QWidget* modal) {
        auto* printers = modal->findChild<QComboBox*>(QStringLiteral("printerName"));
        ASSERT_NE(printers, nullptr);
        for (int i = 0; i < printers->count(); ++i) {
            printers->setCurrentIndex(i);
            expectChinese(modal, "printer set-up, printer " + QString::number(i));
        }
        static_cast<QDialog*>(modal)->reject();
    });
    form->mFprintsetup->action()->trigger();
}

// The question before changes are lost, About, and an error box.
TEST_F(ChineseTextsTest, MessageBoxes) {
    drag(Qt::LeftButton, {{100, 100}, {110, 110}});
    whenModalAppears([&](QWidget* box) {
        expectChinese(box, "save-changes question");
        static_cast<QMessageBox*>(box)->reject();
    });
    form->mFnew->action()->trigger();

    whenModalAppears([&](QWidget* box) {
        expectChinese(box, "about");
        static_cast<QMessageBox*>(box)->accept();
    });
    form->mHabout->action()->trigger();

    const QString bad = QDir(folder.path()).filePath(QStringLiteral("壞.bmp"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
    file.close();
    whenModalAppears([&](QWidget* modal) {
        typeName(static_cast<QFileDialog*>(modal), bad);
        whenModalAppears([&](QWidget* box) {
            expectChinese(box, "error");
            static_cast<QMessageBox*>(box)->accept();
        });
        static_cast<QDialog*>(modal)->accept();
    });
    form->mEpastefrom->action()->trigger();
}

}  // namespace
