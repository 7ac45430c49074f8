// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/status_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWindow>

namespace forms {

namespace {

// The size grip at the bottom-right corner. Qt's own grip failed on some
// platforms and window placements (a press could crash it or shrink the
// window to nothing), so this one asks the window system to resize the
// window and, where it cannot, resizes the window by the pointer's travel.
class SizeGrip : public QWidget {
public:
    explicit SizeGrip(QWidget* parent) : QWidget(parent) {
        setCursor(Qt::SizeFDiagCursor);
    }

    QSize sizeHint() const override {
        QStyleOption option;
        option.initFrom(this);
        return style()->sizeFromContents(QStyle::CT_SizeGrip, &option, QSize(13, 13), this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionSizeGrip option;
        option.initFrom(this);
        option.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        QWindow* handle = window()->windowHandle();
        if (handle && handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge)) return;
        dragFrom_ = event->globalPosition().toPoint();
        startSize_ = window()->size();
        dragging_ = true;
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        const QPoint travel = event->globalPosition().toPoint() - dragFrom_;
        window()->resize((startSize_ + QSize(travel.x(), travel.y())).expandedTo(window()->minimumSizeHint()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) dragging_ = false;
    }

private:
    bool dragging_ = false;
    QPoint dragFrom_;
    QSize startSize_;
};

}  // namespace

StatusBar::StatusBar(QWidget* parent, std::vector<int> panelWidths) : QWidget(parent), grip_(new SizeGrip(this)) {
    for (int w : panelWidths)
        panels_.push_back({w, {}});
    setAttribute(Qt::WA_NoMousePropagation);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void StatusBar::setPanelText(int index, const QString& text) {
    auto& panel = panels_.at(static_cast<std::size_t>(index));
    if (panel.text == text)
        return;
    panel.text = text;
    update(panelRect(index));
}

QRect StatusBar::panelRect(int index) const {
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += panels_[static_cast<std::size_t>(i)].width;
    // Two pixels clear of the bar's top and bottom: the bottom edge is not the
    // window's last row, where it would merge with the window's border.
    return QRect(left, 2, panels_[static_cast<std::size_t>(index)].width - 2, height() - 4);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < panelCount(); ++i) {
        const QRect r = panelRect(i);
        // The style's sunken frame: a bevel drawn in the palette's light
        // colour would vanish into a light button face.
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = r;
        frame.state |= QStyle::State_Sunken;
        frame.lineWidth = 1;
        frame.frameShape = QFrame::Panel;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, panels_[static_cast<std::size_t>(i)].text);
    }
}

void StatusBar::resizeEvent(QResizeEvent*) {
    const QSize size = grip_->sizeHint();
    grip_->setGeometry(width() - size.width(), height() - size.height(), size.width(), size.height());
}

}  // namespace forms
