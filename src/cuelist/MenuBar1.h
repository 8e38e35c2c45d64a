#pragma once

#include <QMenuBar>

class QAction;

// The program's menu bar: File, Options and Edit. Items carry their names as object names, so
// the main window finds them and registers its handlers by name.
class MenuBar1 : public QMenuBar {
    Q_OBJECT

public:
    MenuBar1();

    // The item with this name, and for an item of a menu-item array its index; nullptr when
    // the bar has none.
    QAction* item(const QString& name, int index = -1) const;

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
};
