// The main window's widget base: besides the casts its meta-object answers, a cast by the class
// name "GuiInterface" (qt_metacast) gives the window's GUI interface, as plug-ins written for the
// window that was itself the interface ask it. The window answers through guiInterfaceForCast;
// null until the interface is made. GUI thread only.
#pragma once
#include <QMainWindow>

#include <cstring>

class GuiInterface;

class GuiCastMainWindow : public QMainWindow
{
public:
    using QMainWindow::QMainWindow;

    void* qt_metacast(const char* className) override
    {
        if (className && std::strcmp(className, "GuiInterface") == 0)
            return guiInterfaceForCast();
        return QMainWindow::qt_metacast(className);
    }

protected:
    virtual GuiInterface* guiInterfaceForCast() const = 0;
};
