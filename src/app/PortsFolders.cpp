#include "PortsFolders.h"

#include <QDir>
#include <QProcessEnvironment>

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
    paths.removeAll(QString());
    return paths;
}

PortsFolders PortsFolders::standard(const QProcessEnvironment& environment)
{
#ifdef Q_OS_WIN
    Q_UNUSED(environment);
    return {};
#else
    const QString product = QStringLiteral("sorvane");
    PortsFolders folders;
    folders.system = environment.value(QStringLiteral("SORVANE_SYSTEM_CONFIG_DIR"),
                                       QStringLiteral("/etc/sorvane"));
    // A relative XDG_CONFIG_HOME is to be ignored, as the desktop's base
    // folders say.
    const QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    const QString home = environment.value(QStringLiteral("HOME"));
    if (QDir::isAbsolutePath(configHome))
        folders.user = QDir(configHome).filePath(product);
    else if (QDir::isAbsolutePath(home))
        folders.user = QDir(home).filePath(QStringLiteral(".config/") + product);
    return folders;
#endif
}
