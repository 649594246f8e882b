/*
 * Builds the paths of the ports files from the two folders, leaving out an empty folder; whether a
 * file exists is not checked.
 */
#include "PortsFolders.h"

#include <QDir>

namespace {

QString fileIn(const QString& folder)
{
    return folder.isEmpty() ? QString()
                            : QDir(folder).filePath(QString::fromLatin1(PortsFolders::kFileName));
}

} // namespace

QString PortsFolders::systemFile() const
{
    return fileIn(system);
}

QString PortsFolders::userFile() const
{
    return fileIn(user);
}

QStringList PortsFolders::filesNamed(const QString& name) const
{
    QStringList paths;
    for (const QString& folder : {system, user})
        if (!folder.isEmpty())
            paths << QDir(folder).filePath(name);
    return paths;
}

QStringList PortsFolders::files() const
{
    QStringList paths{systemFile(), userFile()};
    // An empty folder gave an empty path above: with only the user's folder set, one path remains.
    paths.removeAll(QString());
    return paths;
}
