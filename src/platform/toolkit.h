#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The few operating-system services that the program asks of its toolkit: where the program
// lives, the open-file dialog and handing a file to its own application. Every one of them
// can be answered by a test in place of a person.
namespace toolkit {

// A file type for the open-file dialog's filter.
struct filetype {
    QString name;
    QString mactype; // four-character type code; kept for the record, unused here
    QStringList extensions;
};

// The program's own folder: the folder that holds its executable.
QString appfolder();

// Shows a modal open-file dialog; the chosen file's path, or an empty text when cancelled.
QString getopenfile(const QString& title, const QString& folder, const QList<filetype>& types);

// Has the system open the file with its application. True when the request was handed on.
bool launch(const QString& path, bool activate);

// A modal message box with an OK button.
void messagebox(const QString& text);

// The colour picker: starts from `colour`; true and the chosen colour in `colour` when the operator
// confirms, false (and `colour` as it was) when cancelled.
bool pickcolor(QColor& colour, const QString& prompt);

// Makes Liberation Sans the application's font (the "System" font of every window) when it is
// installed: the layouts were drawn for a system font with its narrow metrics, where the
// toolkit's usual default is a fifth wider. Otherwise the toolkit's font stays.
void setapplicationfont();

// The screens' bounds in the toolkit's order: the main screen first, so the second screen is
// entry 1.
QList<QRect> screens();

// The names of the installed font families, in the toolkit's order.
QStringList fontnames();

// Whether the control key is held down, as of the input event being handled (the press of a key
// reads it at the moment of that press).
bool controlkey();

// Ends the program with this status once its event loop runs (at once when it runs already).
void quit(int code);

// The filter text that a dialog shows for these types, such as "PDFfile (*.pdf)".
QString filtertext(const QList<filetype>& types);

// Replacements that tests install; an empty member leaves the real service in place.
struct seams {
    QString appfolder;
    std::function<QString(const QString& title, const QString& folder,
                          const QList<filetype>& types)>
        getopenfile;
    std::function<bool(const QString& path, bool activate)> launch;
    std::function<void(const QString& text)> messagebox;
    std::function<bool(QColor& colour, const QString& prompt)> pickcolor;
    std::function<void(int code)> quit;
    std::function<QList<QRect>()> screens;
    std::function<QStringList()> fontnames;
    std::function<bool()> controlkey;
};

seams& testseams();

} // namespace toolkit
