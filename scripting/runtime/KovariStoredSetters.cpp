// For the tests, through ctypes on the module's own file: the setters whose argument goes into a
// stored column (ScriptValueBounds::setters, the table the module's 'stored' checks look up), so
// that a test walks the same table the module and the interface objects check against. Read on
// the GUI thread (the bounds convert through the open network's scale).
#include "ScriptValueBounds.h"

#define KOVARI_TEST_EXPORT extern "C" __attribute__((visibility("default")))

// How many setters the table holds.
KOVARI_TEST_EXPORT int kovariStoredSetterCount()
{
    return ScriptValueBounds::setters().size();
}

// The module's name of setter index ("ILink.setLimitSpeed"); null past the table.
KOVARI_TEST_EXPORT const char* kovariStoredSetterMethod(int index)
{
    const auto& setters = ScriptValueBounds::setters();
    return index >= 0 && index < setters.size() ? setters.at(index).method : nullptr;
}

// The range of setter index in the script's unit; 0 past the table.
KOVARI_TEST_EXPORT int kovariStoredSetterBounds(int index, double* low, double* high)
{
    const auto& setters = ScriptValueBounds::setters();
    if (index < 0 || index >= setters.size())
        return 0;
    const ScriptValueBounds::Setter& setter = setters.at(index);
    return ScriptValueBounds::setterBounds(QLatin1String(setter.method), setter.argument, low, high) ? 1 : 0;
}
