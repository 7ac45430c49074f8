// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "forms/application.h"
#include "forms/pointer_router.h"
#include "forms/pointer_state.h"
#include "forms/screen_placement.h"

namespace forms {

// Lays out a window's docked children and handles the window's first placement, caption and
// closing. Docking changes, resizes and the showing or hiding of a docked child all lead to
// redock(), which works out the layout afresh from the children's current sizes. A close request
// passes through closeQuery() before the main form ends the message loop.
ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ClientArea::setAlign(QWidget* child, Align align) {
    auto found = std::find_if(docked_.begin(), docked_.end(), [child](const Docked& d) { return d.child == child; });
    if (found == docked_.end()) {
        docked_.push_back({child, align});
        child->installEventFilter(this);
    } else {
        found->align = align;
    }
    redock();
}

Align ClientArea::align(QWidget* child) const {
    for (const auto& d : docked_)
        if (d.child == child)
            return d.align;
    return Align::None;
}

void ClientArea::redock() {
    QRect free = rect();
    auto place = [&](Align which, auto&& take) {
        // isHidden() is false for a child merely waiting for its window to be shown, so docking
        // works before the first show; isVisible() would skip it.
        for (const auto& d : docked_)
            if (d.align == which && !d.child->isHidden())
                take(d.child);
    };
    place(Align::Bottom, [&](QWidget* c) {
        const int h = c->height();
        // QRect's bottom is inclusive: in an area 600 high, bottom() is 599, so a child 20 high
        // goes to y 580 and the free part then ends at 579.
        c->setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
        free.setBottom(free.bottom() - h);
    });
    place(Align::Left, [&](QWidget* c) {
        const int w = c->width();
        c->setGeometry(free.left(), free.top(), w, free.height());
        free.setLeft(free.left() + w);
    });
    place(Align::Client, [&](QWidget* c) { c->setGeometry(free); });
}

bool ClientArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        redock();
    return QWidget::eventFilter(watched, event);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    redock();
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    OnMouseMove.fire(parentWidget(), shiftState(event), p.x(), p.y());
}

Form::Form() : clientArea_(new ClientArea(this)), router_(new PointerRouter(this)) {
    setCentralWidget(clientArea_);
}

Form::~Form() = default;

namespace {
const QString kMarker = QStringLiteral("[*]");
const QString kEscapedMarker = QStringLiteral("[*][*]");
}  // namespace

// Qt shows a run of an even number of markers as half as many literal ones,
// so doubling each marker shows it as written. "[*]" cannot overlap itself,
// so doubling and halving find the same occurrences.
void Form::setCaption(const QString& caption) {
    setWindowTitle(QString(caption).replace(kMarker, kEscapedMarker));
}

QString Form::caption() const {
    return windowTitle().replace(kEscapedMarker, kMarker);
}

void Form::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore, and placed_ limits the
    // move to one, so a later show keeps the user's position.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        keepOnScreen();
    }
    QMainWindow::showEvent(event);
}

void Form::keepOnScreen() {
    QScreen* shownOn = QGuiApplication::screenAt(pos());
    if (shownOn == nullptr)
        shownOn = screen();
    if (shownOn == nullptr)
        return;
    move(placeWithin(frameGeometry(), shownOn->availableGeometry()));
}

void Form::setClientSize(int w, int h) {
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(w, h + menuHeight);
}

void Form::setDoubleBuffered(bool on) {
    setAttribute(Qt::WA_PaintOnScreen, !on);
}

bool Form::doubleBuffered() const {
    return !testAttribute(Qt::WA_PaintOnScreen);
}

bool Form::closeQuery() {
    bool canClose = true;
    // Cleared only after the handler returns, so an error leaves a refusal. This needs invoke():
    // fire() would stop the error in its own guard and the next line would run. With no handler
    // bound, the form may close.
    bool failed = true;
    runGuarded([&] {
        OnCloseQuery.invoke(this, canClose);
        failed = false;
    });
    return !failed && canClose;
}

void Form::closeEvent(QCloseEvent* event) {
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // Application turns off quitting on the last closed window, so the loop has to be ended here.
    if (mainForm_)
        Application::terminate();
}

}  // namespace forms
