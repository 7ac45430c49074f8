// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/picture_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "forms/canvas.h"
#include "forms/component_error.h"
#include "forms/pointer_state.h"
#include "forms/shown_image.h"
#include "pictures/metafile/metafile.h"
#include "pictures/picture_file.h"

namespace forms {

PictureControl::PictureControl(QWidget* parent) : QWidget(parent), canvas_(std::make_unique<Canvas>(*this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

PictureControl::~PictureControl() = default;

// Played before anything is replaced: when memory cannot hold the new
// picture's pixels, the old picture stays.
void PictureControl::setPicture(pictures::Picture picture) {
    std::unique_ptr<raster::Surface> played;
    if (const pictures::Metafile* metafile = picture.metafile())
        played = std::make_unique<raster::Surface>(pictures::playMetafileSurface(*metafile));
    picture_ = std::move(picture);
    played_ = std::move(played);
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

// Every kind is drawn from the memory that holds its pixels, wrapped and not
// copied: a bitmap's surface (Format_RGB32), a played metafile's surface or an
// icon's image (Format_ARGB32).
void PictureControl::paintEvent(QPaintEvent* event) {
    QImage pixels;
    if (const raster::Surface* bitmap = picture_.bitmap())
        pixels = wrapPixels(bitmap->bits(), bitmap->width(), bitmap->height(), QImage::Format_RGB32);
    else if (played_)
        pixels = wrapPixels(played_->bits(), played_->width(), played_->height(), QImage::Format_ARGB32);
    else if (const pictures::Icon* icon = picture_.icon())
        pixels = wrapPixels(icon->shown.pixels.data(), icon->shown.width, icon->shown.height, QImage::Format_ARGB32);
    const QRect part = event->rect() & pixels.rect();
    if (part.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(part.topLeft(), pixels, part);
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
