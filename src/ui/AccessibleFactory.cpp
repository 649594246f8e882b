#include "AccessibleFactory.h"

#include "ControlGroup.h"
#include "Form1.h"
#include "GroupAccessible.h"
#include "LampAccessible.h"
#include "Shape.h"

namespace {

QAccessibleInterface* describe(const QString& className, QObject* object)
{
    // A plain widget is a filler to a screen reader, even as a window; the
    // form is a window, whose title is read when it comes to the front.
    if (className == QLatin1String(Form1::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<Form1*>(object), QAccessible::Window);
    if (className == QLatin1String(Shape::staticMetaObject.className()))
        return new LampAccessible(static_cast<Shape*>(object));
    if (className == QLatin1String(ControlGroup::staticMetaObject.className()))
        return new GroupAccessible(static_cast<ControlGroup*>(object));
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    QAccessible::installFactory(describe); // installing it again changes nothing
}
