#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

class QWidget;

// The settings store: a table of 128 key and value pairs, mirrored whole in the settings file
// "<base>.ini" in the program's folder (256 lines, a key line then its value line). Every
// comparison ignores letter case. The file is read once by initconfig; every put that changes a
// value rewrites it.
namespace config {

inline constexpr int pairs = 128;
inline constexpr int entries = 2 * pairs;

// Empties the table and loads "<basename>.ini" from the program's folder, when it exists.
void initconfig(const QString& basename);

QString getstring(const QString& key); // missing: empty text
std::int32_t getint(const QString& key); // missing: -1; present but not a number: 0
bool getbool(const QString& key);        // true only for a present "true"
QColor getcolor(const QString& key);     // missing or not a number: black

void putconfig(const QString& key, const QString& value);
void putconfig(const QString& key, const char* value);
void putconfig(const QString& key, std::int32_t value);
void putconfig(const QString& key, const QColor& value);
void putbool(const QString& key, bool value);

// A window's left and top edge under name + "_left" and name + "_top".
void getwindowpoz(QWidget& window, const QString& name);
void putwindowpoz(const QWidget& window, const QString& name);

// Index of the pair holding key, or of the first free pair (0 when the table is full); sets
// the found flag that found() reads.
int findconfig(const QString& key);
// Writes the whole table to the settings file, replacing the previous file in one step.
void saveconfig();

// The outcome of the last lookup.
bool found();
// The table as it stands (for tests and the fuzzer).
const std::array<QString, entries>& table();
// The settings file's full path, or an empty text before initconfig.
QString filepath();

} // namespace config
