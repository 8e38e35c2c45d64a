#include "cuelist/FileTypes1.h"

namespace FileTypes1 {

const toolkit::filetype& pText() {
    static const toolkit::filetype t{
        QStringLiteral("text/plain"), QStringLiteral("TEXT"),
        QStringLiteral("srt;asc;ascii;bas;c;class;cp;cpp;h;hp;hpp;i3;java;m2;m3;mak;text;txt")
            .split(QLatin1Char(';'))};
    return t;
}

const toolkit::filetype& pAny() {
    static const toolkit::filetype t{QStringLiteral("special/any"), QStringLiteral("????"), {}};
    return t;
}

void registertypes() {
    // The types are plain values built on first use; touching them here fixes that moment to
    // start-up, before any dialog asks for them.
    (void)pText();
    (void)pAny();
}

} // namespace FileTypes1
