#include "ExampleChecker.h"

#include "FileHelper.h"

QStringList ExampleChecker::exampleFileNames()
{
    // One list for the whole system: the support library keeps it with the folders the
    // samples are installed in.
    return FileHelper::exampleFileNames();
}
