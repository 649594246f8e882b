/*
 * Hands port news to the wrapped view, then sends its reason as text.
 */
#include "ReasonMessages.h"

#include "FailureText.h"

void ReasonMessages::showPort(bool open, const std::optional<PortReason>& reason)
{
    m_shown.showPort(open, reason);
    if (reason && m_say)
        m_say(reasonText(*reason, messagesReasonLanguage()));
}
