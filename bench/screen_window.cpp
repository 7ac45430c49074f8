// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_window.h"

#include <QCoreApplication>
#include <memory>

#include "pictures/picture.h"
#include "ui/tform1.h"

namespace bench {

// Sizes the form and runs its pending events before setting the picture, then delivers only the
// queued update requests, so the picture's repaint happens before returning.
void showWithPicture(TForm1& form, int side) {
    form.show();
    form.resize(kScreenWidth, kScreenHeight);
    QCoreApplication::processEvents();
    form.Image->setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(side, side)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace bench
