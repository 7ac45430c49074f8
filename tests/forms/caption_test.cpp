// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "forms/form.h"

namespace {

// The title the window system is given must be the caption as written,
// however many of Qt's "[*]" markers it holds, and the caption reads back
// the same.
TEST(CaptionTest, ShownAndReadBackExactly) {
    forms::Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString captions[] = {
        "未命名檔案", "/tmp/q[*]w.bmp", "[*]", "[*][*]", "a[*][*][*]b", "[[*]*]", "[*]x[*]", "[*", "*]",
    };
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        form.setCaption(caption);
        EXPECT_EQ(form.windowHandle()->title(), caption);
        EXPECT_EQ(form.caption(), caption);
        form.setWindowModified(true);
        EXPECT_EQ(form.windowHandle()->title(), caption) << "changed by the modified flag";
        form.setWindowModified(false);
    }
}

}  // namespace
