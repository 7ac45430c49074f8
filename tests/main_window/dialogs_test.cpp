// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "main_window_fixture.h"
#include "modal.h"

namespace {

// Opens the program's picture and colour dialogs as a user would and checks their settings, the
// names and colours they return and what they keep between openings. A dialog's execute() blocks
// until it closes, so a test first hands whenModalAppears() a callback that works the dialog and
// closes it, and only then calls execute(). The callbacks capture locals by reference and leave
// there what they saw, which the test checks once execute() has returned. Child widgets are looked
// up by object name. The last test starts a separate process instead, so that it can have a home
// folder of its own.
QStringList shownTypes(QFileDialog* dialog) {
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QStringList texts;
    // The null check sits in the loop condition: a dialog without the combo gives an empty list,
    // and the caller's comparison fails instead of the test crashing.
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

TEST_F(MainWindowTest, PictureDialogSettings) {
    const QStringList common = {"所有圖片檔案", "點陣圖檔案(*.bmp)"};
    const QStringList tail = {"GIF(*.gif)", "ICO (*.ico)", "PNG(*.png)"};
    struct Case {
        forms::PictureDialog* dialog;
        QString jpegEntry;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
    };
    // The two dialogs differ only in these three values. Each type list is the common entries, the
    // JPEG entry and the tail, in that order: six in all.
    const Case cases[] = {
        {form->OPDialog, "JPEG(*.jpg)", QFileDialog::AcceptOpen, QFileDialog::ExistingFile},
        {form->SPDialog, "JPEG(*.jpg,*.jpeg)", QFileDialog::AcceptSave, QFileDialog::AnyFile},
    };
    for (const auto& c : cases) {
        QFileDialog* d = c.dialog->dialog();
        EXPECT_EQ(shownTypes(d), common + QStringList{c.jpegEntry} + tail);
        EXPECT_EQ(d->selectedNameFilter(), "所有圖片檔案");
        EXPECT_EQ(c.dialog->defaultExt(), "bmp");
        EXPECT_EQ(d->acceptMode(), c.acceptMode);
        EXPECT_EQ(d->fileMode(), c.fileMode);
        EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
        // The tests find the tree view, name field and preview as child widgets, which a
        // platform's native dialog would not offer.
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(d->isSizeGripEnabled());
        EXPECT_NE(d->findChild<QLabel*>(QStringLiteral("preview")), nullptr);
    }
    // Index 2 is the JPEG entry, after the two common ones. Its text joins the patterns with a
    // comma, but they must be held as two separate patterns.
    EXPECT_EQ(form->SPDialog->filter()[2].patterns, QStringList({"*.jpg", "*.jpeg"}));
    EXPECT_EQ(form->OPDialog->filter()[0].patterns.size(), 8);
}

// In a folder of ordinary pictures and a subfolder, every column of the
// detail view shows its texts whole, beside the preview; a size the user
// gives the dialog stays for its next opening.
TEST_F(MainWindowTest, FileDialogsShowTheirColumnsWholeAndKeepTheirSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("相簿")));
    const std::pair<const char*, int> files[] = {
        {"房子和院子的照片.bmp", 89600}, {"icon.ico", 1150}, {"drawing.emf", 2048}, {"old.wmf", 1024000}};
    for (const auto& [name, bytes] : files) {
        QFile file(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the length matters here, as it decides the text in the size column.
        file.write(QByteArray(bytes, 'x'));
    }
    for (forms::PictureDialog* dialog : {form->OPDialog, form->SPDialog}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        QSize given;
        whenModalAppears([&](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            d->setDirectory(dir.path());
            auto* list = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(list, nullptr);
            QAbstractItemModel* model = list->model();
            // Five rows are the four files and the subfolder. The model reads the folder in the
            // background, so the wait keeps the event loop running until all have arrived.
            EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) == 5; }));
            QTest::qWait(200);  // types and sizes come in after the names
            const QFontMetrics metrics(list->font());
            QHeaderView* header = list->header();
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
                for (int column = 1; column < 4; ++column) {
                    const QString text = model->index(row, column, list->rootIndex()).data().toString();
                    // The comparison is strict because a cell also needs room for its margins: a
                    // column exactly as wide as its text would cut it short.
                    EXPECT_LT(metrics.horizontalAdvance(text), header->sectionSize(column)) << text.toStdString();
                }
            EXPECT_LE(header->length(), list->viewport()->width()) << "the columns run past the view";
            auto* preview = d->findChild<QLabel*>(QStringLiteral("preview"));
            // Both points are mapped into the dialog's coordinates, since each widget measures
            // from its own corner. The preview's left edge may touch the list's right edge but not
            // lie under it.
            EXPECT_GE(preview->mapTo(d, QPoint()).x(), list->mapTo(d, QPoint(list->width(), 0)).x());
            // The size has to differ from the one the dialog opened with, or a dialog that forgot
            // it would pass as well. The dialog is then cancelled, so the size must be kept
            // without a confirmation.
            given = d->size() + QSize(40, 30);
            d->resize(given);
            d->reject();
        });
        dialog->execute();
        QSize reopened;
        whenModalAppears([&](QWidget* modal) {
            reopened = modal->size();
            static_cast<QDialog*>(modal)->reject();
        });
        dialog->execute();
        EXPECT_EQ(reopened, given);
    }
}

// A name typed without an extension means the file with the default one when
// that exists; otherwise the name as typed. A name typed with a folder keeps
// its folder.
TEST_F(MainWindowTest, OpenDialogTriesTheDefaultExtensionFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // "picture" exists only with the extension and "plain" only without it, so each typed name has
    // just one file it can mean.
    for (const char* name : {"picture.bmp", "plain", "sub/picture.bmp"}) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const auto& [typed, chosen] : {std::pair{"picture", "picture.bmp"}, std::pair{"plain", "plain"},
                                        std::pair{"sub/picture", "sub/picture.bmp"}}) {
        whenModalAppears([&](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            d->setDirectory(dir.path());
            typeName(d, QString::fromLatin1(typed));
            // QFileDialog makes accept() protected while QDialog has it public. The cast gets past
            // that, and the virtual call still runs the file dialog's own version.
            static_cast<QDialog*>(d)->accept();
        });
        ASSERT_TRUE(form->OPDialog->execute());
        EXPECT_EQ(form->OPDialog->fileName(), QDir(dir.path()).filePath(chosen));
    }
}

// Unlike in the open dialog, no file exists here beforehand, so the extension has to be added
// without finding a match: "picture" becomes "picture.bmp".
TEST_F(MainWindowTest, SaveDialogAddsTheDefaultExtension) {
    QTemporaryDir dir;
    whenModalAppears([&](QWidget* modal) {
        auto* d = static_cast<QFileDialog*>(modal);
        d->setDirectory(dir.path());
        typeName(d, QStringLiteral("picture"));
        static_cast<QDialog*>(d)->accept();
    });
    ASSERT_TRUE(form->SPDialog->execute());
    EXPECT_EQ(form->SPDialog->fileName(), QDir(dir.path()).filePath("picture.bmp"));
}

// Reopened on the name last confirmed, a picture dialog has that name
// selected: what the user types replaces it.
TEST_F(MainWindowTest, ReopenedPictureDialogsReplaceTheOldNameWithWhatIsTyped) {
    QTemporaryDir dir;
    for (const char* name : {"first.bmp", "second.bmp"}) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (forms::PictureDialog* dialog : {form->SPDialog, form->OPDialog}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        whenModalAppears([&](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            d->setDirectory(dir.path());
            typeName(d, QStringLiteral("first.bmp"));
            static_cast<QDialog*>(d)->accept();
        });
        ASSERT_TRUE(dialog->execute());

        QString selected;
        whenModalAppears([&](QWidget* modal) {
            auto* d = static_cast<QFileDialog*>(modal);
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The name field takes the focus, and with it the selection, only in an active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QTest::qWait(100);  // the folder loads and Qt selects the name in its list
            // Read before the typing, which replaces the selection.
            selected = edit->selectedText();
            // The keys go to the field with nothing cleared first. Were the old name not selected,
            // the two names would run together and the file name check below would fail.
            QTest::keyClicks(edit, QStringLiteral("second.bmp"));
            static_cast<QDialog*>(d)->accept();
        });
        ASSERT_TRUE(dialog->execute());
        EXPECT_EQ(selected, "first.bmp");
        EXPECT_EQ(dialog->fileName(), QDir(dir.path()).filePath("second.bmp"));
    }
}

// The name field's completion pop-up goes with its dialog, and one that
// would open after the dialog has gone (a folder finishing its loading)
// does not stay.
TEST_F(MainWindowTest, CompletionPopupClosesWithItsDialog) {
    QTemporaryDir dir;
    for (const char* name : {"picture1.bmp", "picture2.bmp"}) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Used again after execute() returns, so the test relies on the dialog and its name field
    // outliving the closing.
    QCompleter* completer = nullptr;
    bool popupShown = false;
    whenModalAppears([&](QWidget* modal) {
        auto* d = static_cast<QFileDialog*>(modal);
        d->setDirectory(dir.path());
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        completer = edit->completer();
        QTest::keyClicks(edit, QStringLiteral("pic"));
        // The pop-up opens once the folder has loaded; ask again until it has.
        popupShown = QTest::qWaitFor(
            [&] {
                completer->complete();
                return completer->popup()->isVisible();
            },
            5000);
        // Cancelled while the pop-up is open, which is the case under test.
        d->reject();
    });
    form->SPDialog->execute();
    ASSERT_NE(completer, nullptr);
    EXPECT_TRUE(popupShown);
    EXPECT_FALSE(completer->popup()->isVisible());

    // Stands in for a folder that finishes loading late: the completion is asked for with the
    // dialog already closed, and the short wait lets the pop-up be hidden again.
    completer->complete();
    QTest::qWait(50);
    EXPECT_FALSE(completer->popup()->isVisible());
}

TEST_F(MainWindowTest, ColourDialogOpensOnPaleYellowWithWhiteCustomColours) {
    QColor initial;
    bool customWhite = true;
    whenModalAppears([&](QWidget* modal) {
        auto* d = static_cast<QColorDialog*>(modal);
        initial = d->currentColor();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            customWhite = customWhite && QColorDialog::customColor(i) == QColor(Qt::white);
        // Three different channel values, so that a swapped order would show.
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    ASSERT_TRUE(form->CDialog->execute());
    EXPECT_EQ(initial, QColor(255, 255, 128));
    EXPECT_TRUE(customWhite);
    // Red is in the lowest byte and blue in the third: 1, 2, 3 gives 0x030201.
    EXPECT_EQ(form->CDialog->colour(), 0x030201u);

    // The second opening must start from the colour just confirmed. Closing the window without a
    // button counts as cancelling, so execute() returns false.
    whenModalAppears([&](QWidget* modal) {
        initial = static_cast<QColorDialog*>(modal)->currentColor();
        modal->close();
    });
    EXPECT_FALSE(form->CDialog->execute());
    EXPECT_EQ(initial, QColor(1, 2, 3));
}

// Adds `colour` to the dialog's custom colours with its own button, as a
// user does, and then confirms or cancels the dialog.
void addCustomColour(QColorDialog* dialog, QColor colour, bool confirm) {
    // Set first, because the button adds whatever colour is current.
    dialog->setCurrentColor(colour);
    // The button is found by its text, looked up in Qt's own translations so that it matches in
    // whatever language is installed. The ampersand is part of that text.
    const QString add = QCoreApplication::translate("QColorDialog", "&Add to Custom Colors");
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == add)
            button->click();
    confirm ? dialog->accept() : dialog->reject();
}

// The custom colours a confirmed dialog leaves stay for the next opening;
// a cancelled one changes none of them, even a colour added in it.
TEST_F(MainWindowTest, ColourDialogKeepsConfirmedCustomColours) {
    // Holds the custom colours as they were on opening, before the new one is added. Each check
    // therefore sees what the earlier openings left, not what the latest one did.
    std::vector<QColor> shown;
    auto openAndAdd = [&](QColor colour, bool confirm) {
        whenModalAppears([&](QWidget* modal) {
            shown.clear();
            for (int i = 0; i < QColorDialog::customCount(); ++i)
                shown.push_back(QColorDialog::customColor(i));
            addCustomColour(static_cast<QColorDialog*>(modal), colour, confirm);
        });
        // trigger() returns only after the dialog has closed, so the callback can safely refer to
        // this call's arguments.
        form->mCedit->action()->trigger();
    };
    auto count = [&](QColor colour) { return std::count(shown.begin(), shown.end(), colour); };
    const QColor white(Qt::white), red(Qt::red), green(Qt::green), blue(Qt::blue);
    openAndAdd(red, true);
    EXPECT_EQ(count(white), 16);
    // This opening shows one red and 15 white. The green added in it is cancelled, so the next one
    // must show none.
    openAndAdd(green, false);
    EXPECT_EQ(count(red), 1);
    EXPECT_EQ(count(white), 15);
    openAndAdd(blue, true);
    EXPECT_EQ(count(green), 0) << "the colour added in the cancelled dialog was kept";
    openAndAdd(white, false);
    EXPECT_EQ(count(red), 1);
    EXPECT_EQ(count(blue), 1);
    EXPECT_EQ(count(white), 14);
    const auto& kept = form->CDialog->customColours();
    // A slot never filled is shown as white but stored as a marker of its own. Of 16 slots red and
    // blue take two, and the white added in the cancelled dialog takes none, which leaves 14.
    EXPECT_EQ(std::count(kept.begin(), kept.end(), forms::ColourDialog::kEmptyCustomColour), 14)
        << "the untouched slots are empty still";
}

// The probe opens and confirms the program's dialogs, then ends; its
// configuration folder must still be empty afterwards.
TEST(SettingsTest, DialogsLeaveTheConfigurationFolderUntouched) {
    QTemporaryDir home;
    // Starts from the full environment so that the probe still finds its libraries, then replaces
    // only what decides where settings go and how windows are shown.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess probe;
    probe.setProcessEnvironment(env);
    // A file written to a relative path would land in the watched folder too.
    probe.setWorkingDirectory(home.path());
    probe.start(SETTINGS_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    // Hidden entries are listed because configuration files often start with a dot. The "config"
    // folder is never made here, so even creating it empty would show up.
    const QStringList left =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

}  // namespace
