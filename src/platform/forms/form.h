// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <vector>

#include "forms/events.h"

namespace forms {

class PointerRouter;

// How a child of a form's client area is placed.
enum class Align { None, Bottom, Left, Client };

// The part of a form below its menu bar. It docks its children whenever its
// size or a docked child's visibility or docking changes: bottom-docked
// children first (the first one along the bottom edge, each further one
// above the previous), then left-docked ones on the left of what remains,
// then the client-docked child fills the rest. Undocked children keep their
// place and lie above the docked ones when created after them.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent);

    void setAlign(QWidget* child, Align align);
    Align align(QWidget* child) const;
    void redock();

    // Pointer moves over the area's own surface, where no child lies.
    MouseMoveEvent OnMouseMove;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Docked {
        QWidget* child;
        Align align;
    };
    std::vector<Docked> docked_;
};

// A window of the program. Its children live in clientArea(); it routes
// pointer events to its controls the way the program expects.
class Form : public QMainWindow {
public:
    Form();
    ~Form() override;

    ClientArea* clientArea() const { return clientArea_; }
    // Sizes the window so that its client area (below the menu bar) is w x h.
    void setClientSize(int w, int h);
    // Paints through an off-screen image so that drawing does not flicker.
    void setDoubleBuffered(bool on);
    bool doubleBuffered() const;

    // Runs the close query: true when the window may close. A query that
    // fails (its error shown) counts as a refusal.
    bool closeQuery();

    // The caption exactly as given, whatever characters it holds. Qt reads
    // "[*]" in a window title as its modified marker and hides it; these
    // keep it as text.
    void setCaption(const QString& caption);
    QString caption() const;

    bool isMainForm() const { return mainForm_; }
    void setMainForm(bool main) { mainForm_ = main; }

    // Runs before the window closes; a handler that clears CanClose keeps it open.
    CloseQueryEvent OnCloseQuery;
    // Pointer moves over the window's own surface.
    MouseMoveEvent& OnMouseMove() { return clientArea_->OnMouseMove; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Moves the window, before it is first shown, as far as needed to lie
    // on the screen its position is on: a layout made for a large screen
    // would leave its bottom off a small one.
    void keepOnScreen();

    ClientArea* clientArea_;
    PointerRouter* router_;
    bool mainForm_ = false;
    bool placed_ = false;
};

}  // namespace forms
