/*
 * Picks the machine's and the user's folders from the environment passed in.
 */
#include "PortsFolders.h"

#include <QDir>
#include <QProcessEnvironment>

PortsFolders PortsFolders::standard(const QProcessEnvironment& environment)
{
    const QString product = QStringLiteral("sorvane");
    PortsFolders folders;
    // The default serves only when the variable is unset: set but empty, it gives an empty folder,
    // which is none.
    folders.system = environment.value(QStringLiteral("SORVANE_SYSTEM_CONFIG_DIR"),
                                       QStringLiteral("/etc/sorvane"));
    // A relative XDG_CONFIG_HOME is to be ignored, as the desktop's base
    // folders say.
    const QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    const QString home = environment.value(QStringLiteral("HOME"));
    // With neither path absolute, as when both variables are unset, `user` stays empty.
    if (QDir::isAbsolutePath(configHome))
        folders.user = QDir(configHome).filePath(product);
    else if (QDir::isAbsolutePath(home))
        folders.user = QDir(home).filePath(QStringLiteral(".config/") + product);
    return folders;
}
