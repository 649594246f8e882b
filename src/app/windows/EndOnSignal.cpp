#include "EndOnSignal.h"

// On Windows the system ends the program its own way.
EndOnSignal::EndOnSignal(QObject* parent) : QObject(parent) {}
EndOnSignal::~EndOnSignal() = default;
void EndOnSignal::listen() {}
void EndOnSignal::takeSignal() {}
