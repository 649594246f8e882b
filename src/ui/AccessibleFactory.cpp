#include "AccessibleFactory.h"

#include "ControlGroup.h"
#include "GroupAccessible.h"
#include "LampAccessible.h"
#include "Shape.h"

namespace {

QAccessibleInterface* describe(const QString& className, QObject* object)
{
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
