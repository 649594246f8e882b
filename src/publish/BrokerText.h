#pragma once

#include "BrokerProblem.h"
#include "BrokerUrl.h"

#include <QString>

// The broker's state in Italian, as the window's words: for standard error
// (the journal), the port lamp's tool tip and the record.
namespace brokerText {

// The broker as a line of the record names it, in its source column.
QString source(const BrokerUrl& url);
// Reached, at start or again after a loss.
QString reached(const QString& prefix);
// Not reached, or lost: why, and what to do about it. Reception goes on.
QString unreachable(const BrokerUrl& url, const BrokerProblem& problem, bool withCredentials);
// Why alone, with the remedy.
QString why(const BrokerUrl& url, const BrokerProblem& problem, bool withCredentials);

} // namespace brokerText
