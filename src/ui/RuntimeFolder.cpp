#include "RuntimeFolder.h"

#include <QDir>
#include <QTemporaryDir>

RuntimeFolder::RuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Made with mode 0700 and owned by the user, as Qt wants a runtime
    // folder; Qt then makes none of its own.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/sorvane-runtime-XXXXXX"));
    if (!folder->isValid())
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    m_folder = std::move(folder);
#endif
}

RuntimeFolder::~RuntimeFolder()
{
    if (m_folder)
        qunsetenv("XDG_RUNTIME_DIR");
}
