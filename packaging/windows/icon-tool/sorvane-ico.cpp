// sorvane-ico FILE: writes the program's icon as a Windows icon file, for the
// program file's icon resource and the installer's, at every size Windows
// shows (the taskbar, Explorer's lists and its large icons), drawn by the
// window's own painter.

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
    QList<QImage> pictures;
    for (const int size : {16, 24, 32, 48, 256})
        pictures << programIconImage(size);
    const QByteArray icon = icoFile(pictures);
    if (!file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size() || !file.commit()) {
        std::fprintf(stderr, "sorvane-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
