#pragma once

#include <QByteArray>

// Our own descriptor on a device, opened so that nothing on the line changes
// (no settings, no flush, no exclusive flag, never blocking), with our
// exclusive flock() on it: other programs that lock see the line taken for as
// long as it stays open. Closed when it goes.
class HeldLine {
public:
    HeldLine() = default;
    ~HeldLine() { release(); }
    HeldLine(HeldLine&& other) noexcept : m_descriptor(other.m_descriptor)
    {
        other.m_descriptor = -1;
    }
    HeldLine& operator=(HeldLine&& other) noexcept;
    HeldLine(const HeldLine&) = delete;
    HeldLine& operator=(const HeldLine&) = delete;

    // Opens the device; the descriptor, or -1 with errno set.
    static HeldLine open(const QByteArray& device);

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    void release();

private:
    explicit HeldLine(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor = -1;
};
