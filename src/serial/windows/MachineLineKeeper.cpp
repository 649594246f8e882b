#include "LineKeeper.h"

namespace {

// Windows keeps a port to the one program that opened it: nothing is to be
// looked for before the open, nor watched while it is open. The look is
// answered from the event loop all the same, as on Linux: never inside
// claim(), while the serial component is still opening.
class SystemLineKeeper : public LineKeeper {
public:
    std::optional<PortFailure> claim(const QString&, const QString&, const LinePlaces&) override
    {
        const int look = ++m_look;
        QMetaObject::invokeMethod(
            this,
            [this, look] {
                if (look == m_look)
                    Q_EMIT lookDone(std::nullopt);
            },
            Qt::QueuedConnection);
        return std::nullopt;
    }
    void keep() override {}
    // A look under way answers nothing.
    void release() override { ++m_look; }

private:
    int m_look = 0; // counts the looks begun, and those called off
};

} // namespace

std::unique_ptr<LineKeeper> makeMachineLineKeeper()
{
    return std::make_unique<SystemLineKeeper>();
}
