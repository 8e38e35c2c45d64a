// Arbitrary bytes as a settings file, then a sequence of gets and puts driven by more bytes.
#include "common/config.h"
#include "platform/toolkit.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Built once per process: the core application object and a temporary folder made the program's
// folder, both kept alive for the whole run, so every input writes the same parlent.ini.
QTemporaryDir* folder() {
    static auto* dir = [] {
        static int argc = 1;
        static char name[] = "config_fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        auto* d = new QTemporaryDir;
        toolkit::testseams().appfolder = d->path();
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = folder()->filePath(QStringLiteral("parlent.ini"));
    // The first byte says how much of the input is the file; the rest drives operations.
    const std::size_t filelen = size == 0 ? 0 : std::min<std::size_t>(size - 1, data[0] * 16u);
    {
        // With a first byte of 3 and 100 bytes of input, the file gets bytes 1 to 48 and
        // operations start at byte 49.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data) + (size ? 1 : 0),
                static_cast<qint64>(filelen));
    }
    // The table is loaded from the bytes just written, so the operations below start from whatever
    // that file held.
    config::initconfig(QStringLiteral("parlent"));
    std::size_t i = 1 + filelen;
    // An empty key and an upper-case name are among the choices.
    static const QString keys[] = {
        QStringLiteral("kencoding"), QStringLiteral("text_font"), QStringLiteral("TEXT_SIZE"),
        QStringLiteral("display1_left"), QStringLiteral(""), QStringLiteral("tcsource")};
    // Each operation reads an opcode byte and a key byte, then up to 15 value bytes; the byte
    // whose low four bits give the length is also the value's first byte.
    while (i + 2 <= size) {
        const std::uint8_t op = data[i];
        const QString& key = keys[data[i + 1] % std::size(keys)];
        i += 2;
        const std::size_t len = i < size ? std::min<std::size_t>(size - i, data[i] % 16) : 0;
        const QString value =
            QString::fromUtf8(reinterpret_cast<const char*>(data) + i, static_cast<qsizetype>(len));
        i += len;
        switch (op % 8) {
        case 0: (void)config::getstring(key); break;
        case 1: (void)config::getint(key); break;
        case 2: (void)config::getbool(key); break;
        case 3: (void)config::getcolor(key); break;
        case 4: config::putconfig(key, value); break;
        case 5: config::putconfig(key, static_cast<std::int32_t>(op) * 1000003); break;
        case 6: config::putbool(key, op & 0x80); break;
        default: config::putconfig(key, QColor(op, 255 - op, op / 2)); break;
        }
    }
    // Whatever happened, what was saved must read back as the same table.
    if (QFile::exists(path)) {
        // A save followed by a fresh load must give back exactly the table held in memory.
        const auto before = config::table();
        config::saveconfig();
        config::initconfig(QStringLiteral("parlent"));
        if (config::table() != before)
            __builtin_trap();
    }
    return 0;
}
