// Reset of the 3D model import (see kovatest::resetGlobalState): an import a test left going on
// in the background is stopped, as the application's end stops it, before the next test's folders
// (the cache of read models among them) are made afresh; else it would end in a later test, and
// keep that test's views from reading the same file meanwhile. The import's test seams are cleared.
#include "KovaTestSupport.h"
#include "ModelImport.h"

namespace {
const bool registered = kovatest::registerReset(kovatest::ResetLayer::Model, &ModelImport::resetForTest);
} // namespace
