#pragma once

#include "cuelist/cuedata.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <utility>

// Points the program's folder at a fresh temporary folder for the life of the object, and
// takes every toolkit replacement away again afterwards.
class tempappfolder {
public:
    tempappfolder();
    ~tempappfolder();
    tempappfolder(const tempappfolder&) = delete;
    tempappfolder& operator=(const tempappfolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The whole content of a file as bytes (empty when it cannot be read).
QByteArray readfile(const QString& path);
void writefile(const QString& path, const QByteArray& bytes);

// Bytes from values 0 to 255.
QByteArray bytes(std::initializer_list<int> values);

// A settings file holding these pairs, filled up to the 256 lines of the format.
void writesettings(const QString& path, const QList<std::pair<QString, QString>>& pairs);

// Closes every window of the program that is open (the main window, the display, the options,
// the ports window and the keypad), so the next test starts the program afresh.
void closewindows();

// A cue numbered by its in time, with times from frame counts and its texts.
cuedata timedcue(std::int32_t in, std::int32_t out, const QString& line1,
                 const QString& line2 = QString());
