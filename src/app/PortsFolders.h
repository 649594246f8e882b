#pragma once

#include <QString>
#include <QStringList>

class QProcessEnvironment;

// Where the ports files (ports.conf) are read from: the machine's folder,
// then the user's, whose choice of a port wins. An empty folder is none.
struct PortsFolders {
    QString system; // /etc/sorvane
    QString user;   // $XDG_CONFIG_HOME/sorvane, else ~/.config/sorvane

    static constexpr const char* kFileName = "ports.conf";

    // The files in the order they are read.
    QStringList files() const;
    // The files of another name in the same folders, in the same order.
    QStringList filesNamed(const QString& name) const;
    QString systemFile() const;
    QString userFile() const;

    // The folders of this machine and user: SORVANE_SYSTEM_CONFIG_DIR names
    // another machine folder than /etc/sorvane (to try a file, and for the
    // tests); XDG_CONFIG_HOME, when an absolute path, the user's
    // configuration folder instead of ~/.config. On Windows there are none.
    static PortsFolders standard(const QProcessEnvironment& environment);
};
