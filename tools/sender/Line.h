#pragma once

#include <atomic>
#include <optional>
#include <string>

// The sending end of the line: a serial device, or the master of a
// pseudo-terminal that this program made, set to 300 bit/s 8N1 raw.
class Line {
public:
    // Opens an existing device; on failure, the reason in `error`.
    static std::optional<Line> openDevice(const std::string& path, std::string& error);
    // Makes a pseudo-terminal pair; the receiver is to open devicePath().
    static std::optional<Line> openPty(std::string& error);

    Line(Line&& other) noexcept;
    Line& operator=(Line&&) = delete;
    Line(const Line&) = delete;
    ~Line();

    // The device that a receiver opens: the slave end in pty mode.
    const std::string& devicePath() const { return m_devicePath; }

    enum class Sent { Taken, Dropped, Stopped, Failed };
    // Writes one character, waiting while the line is full, until `stop`
    // turns true. In pty mode a character that finds no receiver is Dropped.
    Sent send(unsigned char character, const std::atomic<bool>& stop);

    // The script is done: waits until the queued characters are on the line.
    // In pty mode: until the receiver has closed the device or has taken
    // nothing for a few seconds; or until `stop`.
    void drain(const std::atomic<bool>& stop);
    // Stopped by a signal: throws the queued characters away, so that the
    // close does not wait for them to trickle out at 300 bit/s.
    void discard();

    std::string lastError() const { return m_error; }

private:
    Line(int fd, std::string devicePath, bool isPtyMaster);
    bool nobodyListens();
    void watch();

    int m_fd = -1;
    std::string m_devicePath;
    bool m_isPtyMaster = false;
    std::string m_error;
    // Pty mode on Linux: a watch on the opens and reads of the device end;
    // -1 where that cannot be watched.
    int m_openWatch = -1;
    bool m_opened = false; // someone has opened the device end
    bool m_read = false;   // a receiver has read since we last looked
};
