#include "ring/Circle.h"

#include "platform/core/FieldTraits.h"

REGISTER_COMPONENT(Circle, Field("Index", &Circle::Index), Field("IsRight", &Circle::IsRight),
                   Field("IsBreak", &Circle::IsBreak));
