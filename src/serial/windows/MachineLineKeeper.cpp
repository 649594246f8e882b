#include "LineKeeper.h"

namespace {

// Windows keeps a port to the one program that opened it: nothing is to be
// looked for before the open, nor watched while it is open.
class SystemLineKeeper : public LineKeeper {
public:
    std::optional<PortFailure> claim(const QString&, const QString&, const LinePlaces&) override
    {
        Q_EMIT lookDone(std::nullopt);
        return std::nullopt;
    }
    void keep() override {}
    void release() override {}
};

} // namespace

std::unique_ptr<LineKeeper> makeMachineLineKeeper()
{
    return std::make_unique<SystemLineKeeper>();
}
