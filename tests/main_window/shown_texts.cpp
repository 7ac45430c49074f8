// SPDX-License-Identifier: GPL-3.0-or-later
#include "shown_texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeView>

namespace {

// Collects the texts of a window by walking its widgets and asking each for what its class
// displays. shownTexts passes the window and its visible descendants to addOwnTexts, which picks
// the reader by widget type and hands item views and actions to helpers. The results meet in add,
// which drops blank texts and labels the rest with the widget's class, object name and kind of
// text. latinWords stands apart and works on a single string.
QString nameOf(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// Trimming serves the blank test only; the text is stored with its spaces, and repeats are kept.
void add(std::vector<ShownText>& texts, const QString& text, const QWidget* w, const char* what) {
    if (!text.trimmed().isEmpty())
        texts.push_back({text, nameOf(w) + QLatin1Char(' ') + QLatin1String(what)});
}

// Rich text as the user reads it.
QString plain(const QString& text) {
    // Plain text must skip the HTML parser, which would collapse its line breaks and runs of
    // spaces.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void addActions(std::vector<ShownText>& texts, const QWidget* w) {
    for (const QAction* a : w->actions()) {
        if (a->isSeparator())
            continue;
        add(texts, a->text(), w, "action");
        // An action without a tool tip of its own reports one made from its text, so "&Open" gives
        // "Open". Both forms are left out to avoid listing the same text twice.
        if (a->toolTip() != a->text() && a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
            add(texts, a->toolTip(), w, "action tool tip");
    }
}

// The columns a view shows: a header its sections, a list one column.
std::vector<int> shownColumns(const QAbstractItemView* view, int count) {
    // A list view draws a single model column however many the model has, so count plays no part
    // here.
    if (auto* list = qobject_cast<const QListView*>(view))
        return {list->modelColumn()};
    std::vector<int> columns;
    for (int c = 0; c < count; ++c) {
        auto* tree = qobject_cast<const QTreeView*>(view);
        if (!tree || !tree->isColumnHidden(c))
            columns.push_back(c);
    }
    return columns;
}

void addItemView(std::vector<ShownText>& texts, const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QModelIndex root = view->rootIndex();
    const std::vector<int> columns = shownColumns(view, model->columnCount(root));
    // A header shares the model of the table or tree it belongs to. It reads its section titles
    // and returns, or the cells would be listed a second time.
    if (auto* header = qobject_cast<const QHeaderView*>(view)) {
        for (int c = 0; c < model->columnCount(root); ++c)
            if (!header->isSectionHidden(c))
                add(texts, model->headerData(c, header->orientation()).toString(), view, "header");
        return;
    }
    for (int r = 0; r < model->rowCount(root); ++r)
        for (int c : columns) {
            const QModelIndex index = model->index(r, c, root);
            add(texts, index.data(Qt::DisplayRole).toString(), view, "cell");
            add(texts, index.data(Qt::ToolTipRole).toString(), view, "cell tool tip");
        }
}

void addOwnTexts(std::vector<ShownText>& texts, QWidget* w) {
    add(texts, w->toolTip(), w, "tool tip");
    add(texts, w->whatsThis(), w, "what's this");
    add(texts, w->statusTip(), w, "status tip");
    // Only a top-level widget has a title bar to show its title in.
    if (w->isWindow())
        add(texts, w->windowTitle(), w, "title");
    // At most one branch runs for each widget. A menu matches none of them and gets its texts from
    // addActions below.
    if (auto* label = qobject_cast<QLabel*>(w))
        add(texts, plain(label->text()), w, "text");
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        add(texts, button->text(), w, "text");
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        add(texts, group->title(), w, "title");
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        add(texts, edit->placeholderText(), w, "place-holder");
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Every entry is read, not just the current one, since the user can open the list.
        for (int i = 0; i < combo->count(); ++i)
            add(texts, combo->itemText(i), w, "entry");
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            add(texts, tabs->tabText(i), w, "tab");
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        // The three are joined into one text; if all are empty, add drops it.
        add(texts, spin->prefix() + spin->suffix() + spin->specialValueText(), w, "affixes");
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        addItemView(texts, view);
    }
    if (qobject_cast<QMenu*>(w) || qobject_cast<QAbstractButton*>(w))
        addActions(texts, w);
}

}  // namespace

// The window goes first because findChildren returns descendants only. isVisibleTo asks whether a
// widget would show if the window did, so the window itself need not be on screen. Closed menus
// fail that test and have to be passed in as windows of their own.
std::vector<ShownText> shownTexts(QWidget* window) {
    std::vector<ShownText> texts;
    addOwnTexts(texts, window);
    for (QWidget* w : window->findChildren<QWidget*>())
        // A combo box's pop-up list is hidden until opened, and its entries
        // are read from the combo box itself.
        if (w->isVisibleTo(window))
            addOwnTexts(texts, w);
    return texts;
}

QStringList latinWords(const QString& text, const QStringList& allowed) {
    // Capitals alone are names of formats and keys (BMP, PDF, ESC), no words.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    QStringList found;
    // Mnemonic marks go first, or "F&ile" would split into "F" and "ile". "F&ile PDF a" yields
    // "File" alone: PDF has no small letter and "a" is too short. The check against allowed is
    // case-sensitive, and repeated words stay in text order.
    for (auto it = word.globalMatch(QString(text).remove(QLatin1Char('&'))); it.hasNext();) {
        const QString w = it.next().captured();
        if (w.size() > 1 && !allowed.contains(w))
            found << w;
    }
    return found;
}
