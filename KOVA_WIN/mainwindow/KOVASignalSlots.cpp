// The main window's slots of signal control: the scheme window of controllers, plans and phases,
// the lamp windows (the view's requests reach them through KOVAItemEditors.cpp), and the arterial
// list. Each window is made at its first
// opening (no parent) and kept until the edit windows are released. GUI thread only.
#include "CreatSignalControlScheme.h"
#include "CreatSignalLamp.h"
#include "CreateCrossWalkSignalLamp.h"
#include "EditMainline.h"
#include "KOVA.h"
#include "SignalLampEditor.h"

template <typename T> static void deleteSignalWindow(T*& window)
{
    delete window;
    window = nullptr;
}

CreateCrossWalkSignalLamp* KOVA::crossWalkLampWindowMade()
{
    if (!mpCreateCrossWalkSignalLamp)
        mpCreateCrossWalkSignalLamp = new CreateCrossWalkSignalLamp(this);
    return mpCreateCrossWalkSignalLamp;
}

SignalLampEditor* KOVA::signalLampEditorMade()
{
    if (!mpSignalLampEditor)
        mpSignalLampEditor = new SignalLampEditor();
    return mpSignalLampEditor;
}

void KOVA::creatSignalcontrolscheme()
{
    if (!mpCreatSignalControlScheme) {
        mpCreatSignalControlScheme = new CreatSignalControlScheme();
        mpCreatSignalControlScheme->setSimuRunning(mbSignalWindowsLocked);
    }
    mpCreatSignalControlScheme->openWindow();
}

void KOVA::SignalEditMainline()
{
    // The arterials of the network are listed (not its links).
    if (!mpEditMainline)
        mpEditMainline = new EditMainline();
    mpEditMainline->openWindow();
}

void KOVA::lockSignalWindowsForRun(bool running)
{
    mbSignalWindowsLocked = running;
    if (mpCreatSignalControlScheme)
        mpCreatSignalControlScheme->setSimuRunning(running);
}

void KOVA::releaseSignalWindows()
{
    deleteSignalWindow(mpCreatSignalControlScheme);
    deleteSignalWindow(mpCreatSignalLamp);
    deleteSignalWindow(mpCreateCrossWalkSignalLamp);
    deleteSignalWindow(mpEditMainline);
    deleteSignalWindow(mpSignalLampEditor);
}
