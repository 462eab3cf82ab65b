// Reset of the window library's database commands: the file manager is the desktop's again (a
// test takes the requests to show a file's folder).
#include "FolderReveal.h"
#include "KovaTestSupport.h"

namespace {
void resetDbCommands()
{
    FolderReveal::setHandler({});
}

const bool registered = kovatest::registerReset(kovatest::ResetLayer::Window, &resetDbCommands);
} // namespace
