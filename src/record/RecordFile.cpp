#include "RecordFile.h"

#include "AppendFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A regular file that holds nothing: the record begins here. A terminal, a
// pipe or the journal takes the lines without a header.
bool isNew(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

// One write(2) of all the bytes, again only when a signal stopped it before
// it wrote any; errno when it fails, 0 when it wrote only part.
std::optional<int> writeWhole(int fd, const QByteArray& bytes)
{
    ssize_t written = -1;
    do
        written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    while (written < 0 && errno == EINTR);
    if (written < 0)
        return errno;
    if (written < bytes.size())
        return 0;
    return std::nullopt;
}

} // namespace

std::variant<RecordFile, RecordFailure> RecordFile::open(const QString& path,
                                                         const QByteArray& header)
{
    const auto failed = [&path](int error) {
        return RecordFailure{RecordFailure::Stage::Open, path, error};
    };
    int fd = STDOUT_FILENO;
    const bool owned = path != QLatin1String("-");
    if (owned) {
        fd = openForAppending(path);
        if (fd < 0)
            return failed(errno);
    } else if (!isOpenDescriptor(fd)) {
        return failed(errno);
    }
    RecordFile file(path, fd, owned);
    if (isNew(fd) && !header.isEmpty())
        if (const auto error = writeWhole(fd, header))
            return failed(*error);
    return file;
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)), m_owned(other.m_owned)
{
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_owned = other.m_owned;
    }
    return *this;
}

RecordFile::~RecordFile()
{
    close();
}

std::optional<RecordFailure> RecordFile::write(const QByteArray& line)
{
    if (const auto error = writeWhole(m_fd, line))
        return RecordFailure{RecordFailure::Stage::Write, m_path, *error};
    return std::nullopt;
}

void RecordFile::close()
{
    if (m_owned && m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
