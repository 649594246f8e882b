#include "HandOver.h"

// Windows has no sorvaned and no exec: the program runs without a window by
// itself.
void handOver::toTheReceiver(char*[]) {}

std::optional<QByteArray> handOver::fromTheWindowProgram()
{
    return std::nullopt;
}

void handOver::takeTheName(const QByteArray&) {}
