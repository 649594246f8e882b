/*
 * Opens the record's target, holds it, and appends to it in the way its kind allows. open() turns
 * a path into a target, then settles the header or a line end still owed. write() sends a regular
 * file's bytes through writeWhole(), all or none, and gives other targets one writeSome() call
 * that may take only a part. followPath() goes through the same open() and moves the result into
 * this object.
 */
#include "RecordFile.h"

#include <cerrno>
#include <utility>

std::variant<RecordFile, RecordFailure> RecordFile::open(const QString& path,
                                                         const QByteArray& header)
{
    return open(path, header, RecordFailure::Stage::Open);
}

std::variant<RecordFile, RecordFailure>
RecordFile::open(const QString& path, const QByteArray& header, RecordFailure::Stage stage)
{
    const bool named = path != QLatin1String("-");
    auto target = named ? openForAppending(path) : openStandardOutput();
    if (auto* failure = std::get_if<RecordFailure>(&target)) {
        // The functions that open a target are not told the stage, so it is set here for both the
        // first opening and a later one.
        failure->stage = stage;
        return *failure;
    }
    // From here the descriptor belongs to this object, so the early returns below close it through
    // the destructor.
    RecordFile file(path, header, std::get<AppendTarget>(target));
    // Held before it is looked at: of programs started at once, one writes
    // the header of a new file, and the others are refused.
    if (named)
        if (auto held = holdForRecording(file.m_target, path)) {
            held->stage = stage;
            return *held;
        }
    if (file.m_target.kind == AppendTarget::Kind::File) {
        if (sizeOf(file.m_target) == 0 && !header.isEmpty()) {
            if (const auto error = file.writeWhole(header))
                return RecordFailure::ofSystem(stage, path, *error);
        } else {
            file.m_lineEndOwed = !endsWithLineEnd(file.m_target);
        }
    }
    return file;
}

// The source is left with a default target, whose fd is -1, so its destructor closes nothing.
RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_header(std::move(other.m_header)),
      m_target(std::exchange(other.m_target, AppendTarget{})), m_lineEndOwed(other.m_lineEndOwed)
{
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_header = std::move(other.m_header);
        m_target = std::exchange(other.m_target, AppendTarget{});
        m_lineEndOwed = other.m_lineEndOwed;
    }
    return *this;
}

RecordFile::~RecordFile()
{
    close();
}

std::variant<qsizetype, RecordFailure> RecordFile::write(QByteArrayView bytes)
{
    if (m_target.kind == AppendTarget::Kind::File) {
        // The owed line end goes in the same writeWhole() call as the line: if that fails both are
        // taken back, and the line end stays owed.
        const QByteArray line = m_lineEndOwed ? '\n' + bytes.toByteArray() : bytes.toByteArray();
        if (const auto error = writeWhole(line))
            return RecordFailure::ofSystem(RecordFailure::Stage::Write, m_path, *error);
        m_lineEndOwed = false;
        // Leaves out the line end added above, since the caller counts only the bytes it gave.
        return bytes.size();
    }
    const qint64 written = writeSome(m_target, bytes);
    if (written < 0)
        return RecordFailure::ofSystem(RecordFailure::Stage::Write, m_path, errno);
    return qsizetype(written);
}

// All the bytes, or none: what went in of a line that did not fit is cut
// off again. errno when it fails.
std::optional<int> RecordFile::writeWhole(QByteArrayView bytes)
{
    const qint64 before = sizeOf(m_target);
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = writeSome(m_target, bytes.sliced(done));
        if (written <= 0) {
            // Saved before cutBackTo(), which may change errno. A write that took 0 bytes sets no
            // errno, so EIO stands for it.
            const int error = written < 0 ? errno : EIO;
            cutBackTo(m_target, before);
            return error;
        }
        done += written;
    }
    return std::nullopt;
}

bool RecordFile::waitWritable(int timeoutMs) const
{
    return m_target.kind == AppendTarget::Kind::File || ::waitWritable(m_target, timeoutMs);
}

int RecordFile::streamDescriptor() const
{
    return m_target.kind == AppendTarget::Kind::File ? -1 : m_target.fd;
}

std::optional<RecordFailure> RecordFile::followPath()
{
    if (m_path == QLatin1String("-") || m_target.kind != AppendTarget::Kind::File ||
        stillNamedBy(m_path, m_target))
        return std::nullopt;
    // Opened and held before the assignment closes the old target, so a failure leaves this object
    // with the file it had.
    auto again = open(m_path, m_header, RecordFailure::Stage::Write);
    if (auto* failure = std::get_if<RecordFailure>(&again))
        return *failure;
    *this = std::move(std::get<RecordFile>(again));
    RecordFailure replaced;
    replaced.stage = RecordFailure::Stage::Replaced;
    replaced.path = m_path;
    return replaced;
}

void RecordFile::close()
{
    if (m_target.fd >= 0)
        closeTarget(m_target);
    m_target = AppendTarget{};
}
