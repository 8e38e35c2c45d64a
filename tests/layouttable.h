#pragma once

// A window's laid-out controls as one table: each row names a control and gives its class, its
// place in the window's coordinates, its caption and its font. A failing row names its control.
#include "common/qvdraw.h"
#include "common/qvkey.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// A font of the system font's family: 0 as the size keeps the system font's own size.
struct fontspec {
    int size = 0;
    bool bold = false;
    bool italic = false;
};
inline constexpr fontspec plain{};

struct controlrow {
    std::string name;
    const QWidget* control;
    const char* kind;
    QRect place;
    // Rows of a combo box and tabs of a tab panel are joined with "|".
    QString caption;
    std::optional<fontspec> font;
};

// What the operator reads on a control.
inline QString captionof(const QWidget* w) {
    if (const auto* k = qobject_cast<const qvkey*>(w))
        return k->caption;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList rows;
        for (int i = 0; i < c->count(); ++i)
            rows << c->itemText(i);
        return rows.join(QLatin1Char('|'));
    }
    if (const auto* t = qobject_cast<const QTabWidget*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i)
            tabs << t->tabText(i);
        return tabs.join(QLatin1Char('|'));
    }
    // A list with a heading row: the heading is its own label.
    if (qobject_cast<const QAbstractScrollArea*>(w) != nullptr) {
        if (const auto* l = w->findChild<const QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            return l->text();
    }
    return {};
}

// The font a control shows its caption in: a drawn key's own settings, otherwise the widget's.
inline QFont fontof(const QWidget* w) {
    if (const auto* k = qobject_cast<const qvkey*>(w)) {
        QFont f = qvdraw::font(k->Textfont, k->textsize, k->Bold);
        f.setItalic(k->Italic);
        f.setUnderline(k->underline);
        return f;
    }
    return w->font();
}

inline std::string describe(const QRect& r) {
    return QStringLiteral("left %1 top %2 width %3 height %4")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

inline std::string describe(const QFont& f) {
    return QStringLiteral("%1 %2px %3pt%4%5%6")
        .arg(f.family())
        .arg(f.pixelSize())
        .arg(f.pointSizeF())
        .arg(f.bold() ? QStringLiteral(" bold") : QString())
        .arg(f.italic() ? QStringLiteral(" italic") : QString())
        .arg(f.underline() ? QStringLiteral(" underline") : QString())
        .toStdString();
}

// The system font (the application's font) in this size and style.
inline QFont systemfont(const fontspec& s) {
    QFont f = QApplication::font();
    if (s.size > 0)
        f.setPixelSize(s.size);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    return f;
}

// Every row against the window's controls; and no control of the window's own is left out of
// the table.
inline void expectlayout(const QWidget* window, const std::vector<controlrow>& rows) {
    QList<const QWidget*> listed;
    for (const controlrow& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(r.control, nullptr);
        listed << r.control;
        const QWidget* w = r.control;
        EXPECT_EQ(w->window(), window);
        EXPECT_STREQ(w->metaObject()->className(), r.kind);
        EXPECT_EQ(describe(QRect(w->mapTo(window, QPoint(0, 0)), w->size())), describe(r.place));
        EXPECT_EQ(captionof(w).toStdString(), r.caption.toStdString());
        if (r.font) {
            EXPECT_EQ(describe(fontof(w)), describe(systemfont(*r.font)));
        }
    }
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(listed.contains(child))
            << child->metaObject()->className() << " \"" << captionof(child).toStdString()
            << "\" at " << child->x() << "," << child->y() << " is not in the table";
    }
}
