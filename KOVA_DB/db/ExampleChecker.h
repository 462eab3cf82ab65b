// Names of the sample networks delivered with the system. Stateless; any thread.
#pragma once
#include <QStringList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT ExampleChecker
{
public:
    ExampleChecker() = default;
    ExampleChecker(const ExampleChecker&) {}
    ExampleChecker& operator=(const ExampleChecker&) { return *this; }

    // The file names of the sample networks, in their fixed order.
    static QStringList exampleFileNames();
};
