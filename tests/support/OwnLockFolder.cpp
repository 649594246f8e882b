// own-lock-folder FOLDER PROGRAM [ARGUMENTS...]
//
// Runs a test with FOLDER in place of the machine's lock folder: Qt Serial
// Port makes its lock file in the first writable one of a list of its own
// (/var/lock, that is /run/lock here), which no setting of ours reaches. In a
// mount namespace of the test's own, FOLDER stands on /run/lock and /var/lock
// for the test and for every program it starts, and for nothing else on the
// machine: the lock files of the test's lines, and those it plants as another
// program's, stay in the test's folder, and its lines' lock files never meet
// those of a test running beside it.
//
// As root the mount namespace alone does; another user gets a user namespace
// too, with their own user and group the only ones in it, so that the test
// runs as that user with no privilege. Where the machine allows neither, it
// says so in one line and runs the test as it is.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool writeFile(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool done = ::write(file, text.data(), text.size()) == ssize_t(text.size());
    ::close(file);
    return done;
}

bool makeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (::mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// What an earlier run left: lock files of processes long gone, planted FIFOs.
void empty(const std::string& folder)
{
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (::unlinkat(::dirfd(entries), entry->d_name, 0) != 0)
            ::unlinkat(::dirfd(entries), entry->d_name, AT_REMOVEDIR);
    }
    ::closedir(entries);
}

bool enterOwnNamespace()
{
    if (::geteuid() == 0)
        return ::unshare(CLONE_NEWNS) == 0;
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return writeFile("/proc/self/setgroups", "deny") &&
           writeFile("/proc/self/uid_map",
                     std::to_string(user) + ' ' + std::to_string(user) + " 1") &&
           writeFile("/proc/self/gid_map",
                     std::to_string(group) + ' ' + std::to_string(group) + " 1");
}

std::string canonical(const char* path)
{
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) ? std::string(resolved) : std::string();
}

bool bindOver(const std::string& folder, const char* place)
{
    const std::string target = canonical(place);
    struct stat entry {};
    if (target.empty() || ::stat(target.c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode))
        return true; // no such folder on this machine: nothing to stand in for
    return ::mount(folder.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// The test's folder on the machine's lock folders, seen by this process and
// its children only.
const char* standIn(const std::string& folder)
{
    if (!enterOwnNamespace())
        return "no mount namespace of its own";
    // What is mounted here stays here.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return "the mounts are not its own";
    if (!bindOver(folder, "/run/lock"))
        return "/run/lock could not be replaced";
    if (canonical("/var/lock") != canonical("/run/lock") && !bindOver(folder, "/var/lock"))
        return "/var/lock could not be replaced";
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: own-lock-folder FOLDER PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!makeFolders(folder)) {
        std::fprintf(stderr, "own-lock-folder: cannot make %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return 2;
    }
    empty(folder);
    // Open to every user and kept by each for their own, as the machine's is:
    // a test's other program may run as another user.
    ::chmod(folder.c_str(), 01777);
    if (const char* why = standIn(folder))
        std::fprintf(stderr,
                     "own-lock-folder: %s (%s): the test's lock files go to the machine's "
                     "lock folder\n",
                     why, std::strerror(errno));
    ::execvp(argv[2], argv + 2);
    std::fprintf(stderr, "own-lock-folder: cannot run %s: %s\n", argv[2], std::strerror(errno));
    return 127;
}
