// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <array>

#include "forms/canvas.h"

class QColorDialog;
class QWidget;

namespace forms {

// A colour dialog that keeps its colour between uses. A custom colour of
// kEmptyCustomColour is an unused slot and shows white.
class ColourDialog : public QObject {
public:
    static constexpr Colour kEmptyCustomColour = 0xFFFFFFFFu;
    static constexpr int kCustomColourCount = 16;

    ColourDialog(QWidget* owner, const QString& name);
    ~ColourDialog() override;

    Colour colour() const { return colour_; }
    void setColour(Colour colour) { colour_ = colour & 0x00FFFFFFu; }
    const std::array<Colour, kCustomColourCount>& customColours() const { return custom_; }
    void setCustomColours(const std::array<Colour, kCustomColourCount>& colours) { custom_ = colours; }

    // Shows the dialog modally on colour(); on confirmation colour() becomes
    // the colour chosen and the result is true.
    bool execute();
    QColorDialog* dialog();

private:
    QWidget* owner_;
    Colour colour_ = 0;
    std::array<Colour, kCustomColourCount> custom_;
    QPointer<QColorDialog> dialog_;
};

}  // namespace forms
