// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "forms/events.h"
#include "pictures/picture.h"

namespace forms {

class Canvas;

// The picture control: shows its picture unscaled at its top-left corner and
// lets whatever lies below show beyond it (the window's background under the
// canvas, the canvas under an overlay). The picture is empty, a bitmap, an
// icon or a metafile; only a bitmap can be drawn on, through canvas().
class PictureControl : public QWidget {
public:
    explicit PictureControl(QWidget* parent);
    ~PictureControl() override;

    const pictures::Picture& picture() const { return picture_; }
    // Replaces the picture; a new bitmap brings its own canvas state.
    void setPicture(pictures::Picture picture);
    // Picture files by extension; failures raise a ComponentError. An empty
    // picture is saved as a white bitmap of the control's size.
    void loadFromFile(const std::string& fileName);
    void saveToFile(const std::string& fileName) const;

    // The drawing canvas. Every use of it needs a bitmap: an empty picture
    // first becomes a white bitmap of the control's size at that moment; an
    // icon or metafile raises "Can only modify an image if it contains a bitmap".
    Canvas& canvas() { return *canvas_; }

    MouseEvent OnMouseDown;
    MouseMoveEvent OnMouseMove;
    MouseEvent OnMouseUp;
    NotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class Canvas;
    raster::Surface& drawingSurface();
    void repaint(const raster::Rect& changed);
    void updateOpaque();

    pictures::Picture picture_;
    // A metafile played onto pixels of its own, once per picture, and shown
    // from there as a bitmap is from its surface.
    std::unique_ptr<raster::Surface> played_;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace forms
