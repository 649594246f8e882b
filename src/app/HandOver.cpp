#include "HandOver.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

// Holds the name the process ran by: set, sorvaned reads its command line as
// sorvane's.
constexpr const char* kHandedOver = "SORVANE_HANDED_OVER";

// The folder of the program's own file, as the system knows it.
std::string ownFolder()
{
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    std::string file(path.data(), std::size_t(length));
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

} // namespace

void handOver::toTheReceiver(char* argv[])
{
    // Handed over once already, and sorvane again: no second time.
    if (std::getenv(kHandedOver))
        return;
    const std::string folder = ownFolder();
    if (folder.empty())
        return;
    const std::string receiver = folder + "/sorvaned";
    std::array<char, 17> name{}; // the kernel's 16 bytes and an end
    if (::prctl(PR_GET_NAME, name.data()) != 0 || name[0] == '\0')
        return;
    if (::setenv(kHandedOver, name.data(), 1) != 0)
        return;
    ::execv(receiver.c_str(), argv);
    // Still here: it goes on by itself.
    ::unsetenv(kHandedOver);
}

std::optional<QByteArray> handOver::fromTheWindowProgram()
{
    const char* name = std::getenv(kHandedOver);
    if (!name)
        return std::nullopt;
    QByteArray taken(name);
    ::unsetenv(kHandedOver);
    return taken;
}

void handOver::takeTheName(const QByteArray& name)
{
    if (name.isEmpty())
        return;
    ::prctl(PR_SET_NAME, name.left(15).constData());
}
