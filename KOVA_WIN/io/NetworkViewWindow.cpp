/*
 * Defines the interface's virtual destructor out of line, in one translation unit.
 */
#include "NetworkViewWindow.h"

NetworkViewWindow::~NetworkViewWindow() = default;
