#pragma once

#include "DeviceNames.h"
#include "PortLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

// What keeps a line from the next program: the lock files that stand for the
// device in the system's lock folders, and a process that has it open.
inline QStringList lockFilesOf(const QString& device)
{
    QStringList found;
    const QStringList names = lockFileNames(device, realDevicePath(device));
    for (const char* folder : {"/run/lock", "/var/lock", "/tmp"})
        for (const QString& name : names)
            if (const QString path = QDir(QString::fromLatin1(folder)).filePath(name);
                QFileInfo::exists(path) && !found.contains(QFileInfo(path).canonicalFilePath()))
                found << QFileInfo(path).canonicalFilePath();
    return found;
}

inline bool holdsOpen(qint64 pid, const QString& device)
{
    const QDir handles(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& handle : handles.entryInfoList(QDir::Files | QDir::System))
        if (handle.symLinkTarget() == device)
            return true;
    return false;
}

// Whether the port keeps a lock file on this machine: a lock folder it may
// write.
inline bool locksLines()
{
    return QFileInfo(QStringLiteral("/run/lock")).isWritable() ||
           QFileInfo(QStringLiteral("/var/lock")).isWritable();
}
