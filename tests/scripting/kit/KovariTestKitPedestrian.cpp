// Native side of the pedestrian-object tests: a pedestrian area at an address (from
// shiboken2.getCppPointer) moved to one of its native bases as a native caller's cast would move it,
// handed to Python through that base's converter, and called through that base. Every function is
// called through ctypes.PyDLL, holding the interpreter lock.
#include <sbkpython.h>

#include <sbkconverter.h>

#include <cstring>
#include <type_traits>

#include "IObstacleRegion.h"
#include "IPassengerRegion.h"
#include "IPedestrianCrossWalkRegion.h"
#include "IPedestrianEllipseRegion.h"
#include "IPedestrianFanShapeRegion.h"
#include "IPedestrianPathRegionBase.h"
#include "IPedestrianPolygonRegion.h"
#include "IPedestrianRectRegion.h"
#include "IPedestrianRegion.h"
#include "IPedestrianSideWalkRegion.h"
#include "IPedestrianStairRegion.h"
#include "IPedestrianTriangleRegion.h"

#define KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <class Base, class X> void* partOf(X* area)
{
    if constexpr (std::is_base_of_v<Base, X>)
        return static_cast<Base*>(area);
    return nullptr;
}

template <class X> void* partOf(void* address, const char* base)
{
    auto* area = static_cast<X*>(address);
    if (!std::strcmp(base, "QGraphicsItem"))
        return partOf<QGraphicsItem>(area);
    if (!std::strcmp(base, "IPedestrianRegion"))
        return partOf<IPedestrianRegion>(area);
    if (!std::strcmp(base, "IPedestrianPathRegionBase"))
        return partOf<IPedestrianPathRegionBase>(area);
    if (!std::strcmp(base, "IObstacleRegion"))
        return partOf<IObstacleRegion>(area);
    if (!std::strcmp(base, "IPassengerRegion"))
        return partOf<IPassengerRegion>(area);
    return nullptr;
}

} // namespace

// The address of the `base` part of the area of class `cls` at `address`; null when the class has
// no such base.
KIT_EXPORT void* kit_area_part(void* address, const char* cls, const char* base)
{
#define KIT_AREA(X)                                                                                                    \
    if (!std::strcmp(cls, #X))                                                                                         \
        return partOf<X>(address, base);
    KIT_AREA(IPedestrianRectRegion)
    KIT_AREA(IPedestrianEllipseRegion)
    KIT_AREA(IPedestrianTriangleRegion)
    KIT_AREA(IPedestrianPolygonRegion)
    KIT_AREA(IPedestrianFanShapeRegion)
    KIT_AREA(IPedestrianSideWalkRegion)
    KIT_AREA(IPedestrianCrossWalkRegion)
    KIT_AREA(IPedestrianStairRegion)
#undef KIT_AREA
    return nullptr;
}

// The Python object of the native object whose `base` part is at `part`, by that base's converter
// (a new reference; None when the converter is unknown).
KIT_EXPORT PyObject* kit_part_to_python(void* part, const char* base)
{
    SbkConverter* converter = Shiboken::Conversions::getConverter((std::string(base) + "*").c_str());
    if (!converter)
        Py_RETURN_NONE;
    return Shiboken::Conversions::pointerToPython(converter, part);
}

// Calls operation `op` through the `base` part at `part` (a setter gets `value`); the answer as a
// number (setters answer 0).
KIT_EXPORT double kit_part_call(void* part, const char* base, const char* op, double value)
{
    const std::string b(base), o(op);
    if (b == "IPedestrianRegion") {
        auto* region = static_cast<IPedestrianRegion*>(part);
        if (o == "getElevation")
            return region->getElevation();
        if (o == "setElevation")
            region->setElevation(value);
    } else if (b == "IPedestrianPathRegionBase") {
        auto* region = static_cast<IPedestrianPathRegionBase*>(part);
        if (o == "getId")
            return double(region->getId());
        if (o == "getGType")
            return region->getGType();
        if (o == "getPositionX")
            return region->getPosition().x();
        if (o == "setPositionX")
            region->setPosition(QPointF(value, region->getPosition().y()));
    } else if (b == "IObstacleRegion") {
        auto* region = static_cast<IObstacleRegion*>(part);
        if (o == "isObstacle")
            return region->isObstacle() ? 1 : 0;
        if (o == "setObstacle")
            region->setObstacle(value != 0);
    } else if (b == "IPassengerRegion") {
        auto* region = static_cast<IPassengerRegion*>(part);
        if (o == "isBoardingArea")
            return region->isBoardingArea() ? 1 : 0;
        if (o == "setIsBoardingArea")
            region->setIsBoardingArea(value != 0);
    } else if (b == "QGraphicsItem") {
        auto* item = static_cast<QGraphicsItem*>(part);
        if (o == "type")
            return item->type();
        if (o == "zValue")
            return item->zValue();
        if (o == "setZValue")
            item->setZValue(value);
    }
    return 0;
}

// Destroys the area of class `cls` at `address` through its virtual destructor, as its native owner
// would (the scene or the parent item that took it).
KIT_EXPORT void kit_delete_area(void* address, const char* cls)
{
    if (void* item = kit_area_part(address, cls, "QGraphicsItem"))
        delete static_cast<QGraphicsItem*>(item);
}
