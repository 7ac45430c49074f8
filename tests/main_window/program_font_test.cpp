// SPDX-License-Identifier: GPL-3.0-or-later
// The font built into the program holds every character the program's own
// windows show. Its characters come from the sources, the catalogue and
// translations/qt_texts_in_program_windows.txt: a text shown from anywhere
// else (Qt's catalogue, say) fails here until its characters are listed.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMenu>
#include <QMessageBox>
#include <QRawFont>
#include <QTextLayout>

#include "forms/application.h"
#include "main_window_fixture.h"
#include "modal.h"
#include "shown_texts.h"

namespace {

class ProgramFontTest : public MainWindowTest {
protected:
    void SetUp() override {
#ifndef HUABU_PROGRAM_FONT_BUILT
        GTEST_SKIP() << "built without the program's own font";
#endif
        ASSERT_NE(forms::programFontFamily(), QLatin1String("Noto Sans CJK TC"));
        ASSERT_EQ(QFontInfo(QApplication::font()).family(), forms::programFontFamily());
    }

    void expectCovered(QWidget* window, const char* what) {
        const QRawFont font = QRawFont::fromFont(QApplication::font());
        ASSERT_EQ(font.familyName(), forms::programFontFamily());
        for (const ShownText& shown : shownTexts(window))
            for (char32_t c : shown.text.toUcs4())
                EXPECT_TRUE(c == '\n' || font.supportsCharacter(c))
                    << what << ": " << shown.where.toStdString() << ": \"" << shown.text.toStdString()
                    << "\" has U+" << std::hex << static_cast<unsigned>(c);
    }
};

TEST_F(ProgramFontTest, CoversTheMainWindowAndItsMenus) {
    expectCovered(form.get(), "main window");
    for (QMenu* menu : form->findChildren<QMenu*>())
        expectCovered(menu, qPrintable(menu->title()));
}

// Their buttons' texts come from Qt's catalogue.
TEST_F(ProgramFontTest, CoversTheMessageBoxes) {
    drag(Qt::LeftButton, {{100, 100}, {110, 110}});
    whenMessageBoxAppears([&](QWidget* box) {
        expectCovered(box, "save-changes question");
        static_cast<QMessageBox*>(box)->reject();
    });
    form->mFnew->action()->trigger();

    whenMessageBoxAppears([&](QWidget* box) {
        expectCovered(box, "about");
        static_cast<QMessageBox*>(box)->accept();
    });
    form->mHabout->action()->trigger();
}

// A character the program's texts lack, as in a file name or Qt's own
// dialogs, comes from the face the font was cut from, not from whichever CJK
// face the system prefers for the locale.
TEST_F(ProgramFontTest, FallsBackToTheFaceItWasCutFrom) {
    QTextLayout layout(QStringLiteral("鬱金香"), QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    for (const QGlyphRun& run : runs)
        EXPECT_EQ(run.rawFont().familyName(), QLatin1String("Noto Sans CJK TC"));
}

}  // namespace
