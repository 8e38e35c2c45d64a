#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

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
