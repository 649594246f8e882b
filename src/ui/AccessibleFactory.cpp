#include "AccessibleFactory.h"

#include "Announcer.h"
#include "ControlGroup.h"
#include "GroupAccessible.h"
#include "LampAccessible.h"
#include "LampWidget.h"

namespace {

QAccessibleInterface* describe(const QString& className, QObject* object)
{
    // A plain widget is a filler to a screen reader, even as a window; a
    // window made of one (the form) is a window, whose title is read when it
    // comes to the front.
    const QMetaObject* kind = object->metaObject();
    if (object->isWidgetType() && className == QLatin1String(kind->className()) &&
        kind->superClass() == &QWidget::staticMetaObject &&
        static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String(LampWidget::staticMetaObject.className()))
        return new LampAccessible(static_cast<LampWidget*>(object));
    if (className == QLatin1String(ControlGroup::staticMetaObject.className()))
        return new GroupAccessible(static_cast<ControlGroup*>(object));
    // The notices sit in a status bar, so that a screen reader says them
    // without naming their role.
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (className == QLatin1String(Notice::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(describe); // installing it again changes nothing
}
