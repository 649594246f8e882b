#include "AppendFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

// Windows names files in UTF-16, and a handle that is not to be inherited is
// its way of keeping the file from programs started from ours. It keeps an
// open file from being deleted or replaced, and a file from a second writer
// that would share it only as we do; its files never make a writer wait.
std::variant<AppendTarget, RecordFailure> openForAppending(const QString& path)
{
    const int fd =
        ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                 _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return RecordFailure::ofSystem(RecordFailure::Stage::Open, path, errno);
    return AppendTarget{fd, AppendTarget::Kind::File, true, false};
}

std::variant<AppendTarget, RecordFailure> openStandardOutput()
{
    if (::_get_osfhandle(1) == -1)
        return RecordFailure::ofSystem(RecordFailure::Stage::Open, QStringLiteral("-"), EBADF);
    return AppendTarget{1, AppendTarget::Kind::File, false, false};
}

void closeTarget(const AppendTarget& target)
{
    if (target.owned && target.fd >= 0)
        ::_close(target.fd);
}

std::optional<RecordFailure> holdForRecording(const AppendTarget&, const QString&)
{
    return std::nullopt;
}

qint64 sizeOf(const AppendTarget& target)
{
    struct _stat64 status {};
    return ::_fstat64(target.fd, &status) == 0 && (status.st_mode & _S_IFREG)
               ? qint64(status.st_size)
               : -1;
}

bool endsWithLineEnd(const AppendTarget&)
{
    return true;
}

void cutBackTo(const AppendTarget& target, qint64 size)
{
    if (size >= 0)
        ::_chsize_s(target.fd, size);
}

int reopenWithoutWaiting(int)
{
    return -1; // a Windows console or pipe is written as it is
}

qint64 writeSome(const AppendTarget& target, QByteArrayView bytes)
{
    return ::_write(target.fd, bytes.data(), unsigned(bytes.size()));
}

bool waitWritable(const AppendTarget&, int)
{
    return true;
}

bool stillNamedBy(const QString&, const AppendTarget&)
{
    return true;
}

// Windows ends no program for writing to a pipe that nobody reads.
void outliveGoneReaders() {}
