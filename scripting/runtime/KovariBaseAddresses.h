// Where the region parts of a pedestrian area lie, per object. An area's Python object is registered
// with the binding library under the area's own address only; the addresses of its region
// interfaces (IPedestrianRegion, IPedestrianPathRegionBase, IObstacleRegion, IPassengerRegion) are
// kept here, read from each object itself: IPedestrianPathRegionBase is a virtual base, whose place
// differs between the system's area item and a script's wrapper of the same class, so an offset
// computed once per class would be wrong for the other kind (and would register the Python object
// under an address that belongs to some other native object).
//
// Entries map native addresses to native addresses (never to Python objects): they are made when an
// area crosses to Python (its converter, its type discovery, a script's constructor) and each one is
// dropped when the interface part at that address is destroyed (the object-gone hook). The converters
// of the region interfaces look a part's address up here to find the area's Python object.
// Every function needs the interpreter lock (the converters and the hook hold it).
#pragma once

#include <sbkpython.h>

#include <basewrapper.h>

namespace KovariBaseAddresses {

// Records that the part at `part` belongs to the object at `owner` (nothing when they are equal).
void remember(const void* part, const void* owner);
// The Python object registered for `address`, else for the object `address` is a part of; null when
// there is none. Borrowed.
SbkObject* retrieve(const void* address);
// The part at `address` is being destroyed: its entry goes. The owner it had (null for none).
const void* forget(const void* address);
// How many parts are recorded (for the tests).
std::size_t size();

// Records every region part of `object` (of area class X, its parts of classes Bases).
template <class X, class... Bases> void rememberParts(const X* object)
{
    if (!object)
        return;
    (remember(static_cast<const void*>(static_cast<const Bases*>(object)), static_cast<const void*>(object)), ...);
}

// The type discovery's answer, its parts recorded on the way.
template <class X, class... Bases> X* discovered(X* object)
{
    rememberParts<X, Bases...>(object);
    return object;
}

} // namespace KovariBaseAddresses
