#pragma once

#include <memory>

class QTemporaryDir;

// Without XDG_RUNTIME_DIR (outside a desktop session), Qt makes
// $TMPDIR/runtime-$USER when the application starts, and leaves it. This
// gives the program a private runtime folder of its own instead, for as long
// as it lives, and removes it at the end. With XDG_RUNTIME_DIR set, it does
// nothing. Make it before the application, and let it outlive it.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};
