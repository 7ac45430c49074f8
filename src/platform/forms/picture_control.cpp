// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/picture_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "forms/canvas.h"
#include "forms/component_error.h"
#include "forms/pointer_state.h"
#include "forms/shown_image.h"
#include "pictures/picture_file.h"

namespace forms {

PictureControl::PictureControl(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<Canvas>(*this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

PictureControl::~PictureControl() = default;

// Rendered before anything is replaced: when memory cannot hold the new
// picture's image, the old picture stays.
void PictureControl::setPicture(pictures::Picture picture) {
    const auto kind = picture.kind();
    const bool rendered = kind == pictures::Picture::Kind::Icon || kind == pictures::Picture::Kind::Metafile;
    QImage shown = rendered ? toQImage(pictures::renderPicture(picture)) : QImage();
    picture_ = std::move(picture);
    rendered_ = std::move(shown);
    updateOpaque();
    update();
}

// A bitmap that covers the whole control hides whatever lies below it, so
// Qt need not paint the window's background first: on a large picture that
// would double the cost of every repaint. Beyond a smaller picture, or
// under an icon's transparent pixels, what lies below must show.
void PictureControl::updateOpaque() {
    const raster::Surface* bitmap = picture_.bitmap();
    setAttribute(Qt::WA_OpaquePaintEvent,
                 bitmap != nullptr && bitmap->width() >= width() && bitmap->height() >= height());
}

void PictureControl::resizeEvent(QResizeEvent*) {
    updateOpaque();
}

void PictureControl::loadFromFile(const std::string& fileName) {
    auto loaded = pictures::loadPicture(fileName);
    if (!loaded)
        throw ComponentError(loaded.error());
    setPicture(loaded.take());
}

// An empty picture is saved as the blank white bitmap its first drawing
// access would make, so a save always leaves the file the caption names.
// The control keeps showing the empty picture: saving changes nothing on it.
void PictureControl::saveToFile(const std::string& fileName) const {
    const pictures::Picture blank =
        picture_.isEmpty() ? pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(width(), height()))
                           : pictures::Picture();
    const pictures::Picture& written = picture_.isEmpty() ? blank : picture_;
    if (auto saved = pictures::savePicture(written, fileName); !saved)
        throw ComponentError(saved.error());
}

raster::Surface& PictureControl::drawingSurface() {
    if (picture_.isEmpty())
        setPicture(pictures::Picture::fromBitmap(std::make_unique<raster::Surface>(width(), height())));
    if (raster::Surface* bitmap = picture_.bitmap())
        return *bitmap;
    throw ComponentError("Can only modify an image if it contains a bitmap");
}

void PictureControl::repaint(const raster::Rect& changed) {
    if (!changed.isEmpty())
        update(changed.left, changed.top, changed.width(), changed.height());
}

void PictureControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    if (const raster::Surface* bitmap = picture_.bitmap()) {
        if (bitmap->width() <= 0 || bitmap->height() <= 0)
            return;
        // The surface's memory is Format_RGB32 already: wrap it, no copy.
        const QImage pixels(reinterpret_cast<const uchar*>(bitmap->bits()), bitmap->width(), bitmap->height(),
                            static_cast<qsizetype>(bitmap->bytesPerLine()), QImage::Format_RGB32);
        const QRect part = dirty & pixels.rect();
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), pixels, part);
    } else if (!rendered_.isNull()) {
        const QRect part = dirty & rendered_.rect();
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), rendered_, part);
    }
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (auto button = mouseButton(event->button()))
        OnMouseDown.fire(this, *button, shiftState(event), p.x(), p.y());
}

void PictureControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    OnMouseMove.fire(this, shiftState(event), p.x(), p.y());
}

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (auto button = mouseButton(event->button()))
        OnMouseUp.fire(this, *button, shiftState(event), p.x(), p.y());
}

// Qt turns the second press of a double click into this one event. The
// program sees what it expects: the double click (left button only), then
// that press, flagged.
void PictureControl::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto button = mouseButton(event->button());
    if (!button)
        return;
    if (*button == MouseButton::Left)
        OnDblClick.fire(this);
    const QPoint p = event->position().toPoint();
    OnMouseDown.fire(this, *button, shiftState(event) | ShiftFlag::Double, p.x(), p.y());
}

}  // namespace forms
