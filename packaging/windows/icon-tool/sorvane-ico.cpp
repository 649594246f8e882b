// sorvane-ico FILE: writes the program's icon as a Windows icon file, with
// the window's own 32 × 32 and 16 × 16 pictures, for the program file's
// icon resource.

#include "IcoFile.h"
#include "ProgramIcon.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: sorvane-ico FILE\n", stderr);
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray icon = icoFile({programIconImage(32), programIconImage(16)});
    if (!file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size() || !file.commit()) {
        std::fprintf(stderr, "sorvane-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
