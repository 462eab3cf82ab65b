// The network interface of the headless host: the network library's half and the model
// library's half (the objects of the built-in models), as the window's interface has them, with
// the open and the save of a network file through the host's document read and write instead of
// the window's file commands. The creations the window makes through its editors (the plain link
// and connector, the 3D link variants) have no body here (null), as in the library's
// implementation. Owned by the host; GUI thread.
#pragma once
#include "KovaHeadlessGlobal.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "NetInterfaceBaseImpl.h"

class HeadlessHost;

class KOVA_HEADLESS_EXPORT HeadlessNetInterface : public NetInterfaceBaseImpl, public ModelNetInterfaceBaseImpl
{
public:
    explicit HeadlessNetInterface(HeadlessHost& host) : mHost(host) {}
    HeadlessNetInterface(const HeadlessNetInterface&) = delete;
    HeadlessNetInterface& operator=(const HeadlessNetInterface&) = delete;
    ~HeadlessNetInterface() override;

    // Reads the file through the host (HeadlessHost::openNetFile).
    void openNetFle(QString filePath) override;
    // Saves the open network into its file through the host (HeadlessHost::saveNetFile); true
    // when it was written.
    bool saveRoadNet() override;

private:
    HeadlessHost& mHost;
};
