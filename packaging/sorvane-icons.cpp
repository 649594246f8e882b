// sorvane-icons: writes the program's icon as PNG images for the desktop's
// icon theme, one folder per size: DIR/16x16/sorvane.png, DIR/32x32/...

#include "IconPainter.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: sorvane-icons DIR SIZE...\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1x%1").arg(size);
        if (size <= 0 || !dir.mkpath(folder) ||
            !IconPainter::paint(size).save(dir.filePath(folder + QStringLiteral("/sorvane.png")),
                                           "PNG")) {
            std::fprintf(stderr, "sorvane-icons: cannot write the %s icon in %s\n", argv[i],
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
