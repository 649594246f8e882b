/*
 * Speaks a phrase by naming a hidden notice after it and announcing that notice as shown.
 */
#include "Announcer.h"

Announcer::Announcer(QWidget* parent) : QWidget(parent), m_notice(new Notice(this))
{
    setObjectName(QStringLiteral("Announcer"));
    setAccessibleName(QStringLiteral("Avvisi"));
    m_notice->setObjectName(QStringLiteral("Notice"));
    m_notice->setAccessibleName(QStringLiteral("Nessun avviso"));
    hide(); // shown by no show() of its parent either
}

void Announcer::say(const QString& phrase)
{
    // Named before the event goes out, so that its listener finds the new phrase.
    m_notice->setAccessibleName(phrase);
    QAccessibleEvent shown(m_notice, QAccessible::ObjectShow);
    m_announce(&shown);
}
