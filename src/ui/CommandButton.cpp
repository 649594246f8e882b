/*
 * Makes Enter work the button by feeding QPushButton a Space event in its place, on both press and
 * release; other keys go through unchanged.
 */
#include "CommandButton.h"

#include <QKeyEvent>

CommandButton::CommandButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

bool CommandButton::isEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

QKeyEvent CommandButton::asSpace(const QKeyEvent& event)
{
    return QKeyEvent(event.type(), Qt::Key_Space, event.modifiers() & ~Qt::KeypadModifier,
                     QStringLiteral(" "), event.isAutoRepeat());
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if (!isEnter(*event))
        return QPushButton::keyPressEvent(event);
    QKeyEvent space = asSpace(*event);
    QPushButton::keyPressEvent(&space);
    // The base class answered the copy, so its verdict goes back to the real event, which Qt reads
    // to decide whether the parent gets the key.
    event->setAccepted(space.isAccepted());
}

void CommandButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!isEnter(*event))
        return QPushButton::keyReleaseEvent(event);
    QKeyEvent space = asSpace(*event);
    QPushButton::keyReleaseEvent(&space);
    event->setAccepted(space.isAccepted());
}
