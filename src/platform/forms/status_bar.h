// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace forms {

// A status bar of panels of fixed widths, left to right, each showing one
// line of text, with a size grip at the right end.
class StatusBar : public QWidget {
public:
    StatusBar(QWidget* parent, std::vector<int> panelWidths);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    int panelWidth(int index) const { return panels_.at(static_cast<std::size_t>(index)).width; }
    QString panelText(int index) const { return panels_.at(static_cast<std::size_t>(index)).text; }
    void setPanelText(int index, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PanelState {
        int width;
        QString text;
    };
    QRect panelRect(int index) const;

    std::vector<PanelState> panels_;
    QWidget* grip_;
};

}  // namespace forms
