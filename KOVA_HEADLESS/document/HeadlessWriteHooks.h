// The network write's hooks that need the kernel and the models but no window: the kernel's run
// settings are written, the pedestrian model's paths and settings are written from the manager
// that took them at the read (HeadlessReadHooks::pedestrianSettingsHolder; without one their
// stored rows are kept), and the file a Save As wrote is read as the open network with the
// headless read hooks. A saved temporary network asks for no name. The headless host saves with
// these; the window library's hooks (WindowDocumentHooks) derive from them and add the name
// question of a saved temporary network and the window's read of the file a Save As wrote.
// Owned by the write's caller, which outlives the write; GUI thread, in the order of the write.
#pragma once
#include "KovaHeadlessGlobal.h"
#include "NetworkWriteHooks.h"

class NetworkDocumentObserver;

class KOVA_HEADLESS_EXPORT HeadlessWriteHooks : public NetworkWriteHooks
{
public:
    // observer: what is told of the read after a Save As (null: nothing); the caller's.
    explicit HeadlessWriteHooks(NetworkDocumentObserver* observer = nullptr) : mpObserver(observer) {}

    bool writesRunSettings() override;
    bool writeRunSettings(QSqlDatabase& db, long netId) override;
    bool holdsPedestrianModelRows() override;
    PedestrianModelRows pedestrianModelRows() override;
    void readSaved(QSqlDatabase& db, const QString& path) override;

private:
    NetworkDocumentObserver* mpObserver = nullptr;
};
