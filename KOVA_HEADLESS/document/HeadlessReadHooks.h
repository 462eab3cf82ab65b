// The network read's hooks that need the kernel and the models but no window: the run settings of
// the configuration go into the kernel (the network's own the reader reads), the snapshot the configuration names
// is loaded, and the pedestrian model's manager takes the paths and settings rows (the manager
// that took the settings is remembered for the saves: pedestrianSettingsHolder). The headless
// host reads with these; the window library's hooks (WindowDocumentHooks) derive from them and add the
// main window's title, remembered path, view tools and the upgrade of a first-generation file
// (which a headless read leaves alone: the network runs from the old file, nothing is written).
// Owned by the read's caller, which outlives the read; GUI thread, in the order of the read.
#pragma once
#include "KovaHeadlessGlobal.h"
#include "NetworkReadHooks.h"

class PedestriansManager;

class KOVA_HEADLESS_EXPORT HeadlessReadHooks : public NetworkReadHooks
{
public:
    void applyRunSettings(const QJsonObject& config) override;
    void afterLoaded() override;

    IPedestrianPathConnectivityVerifier* pedestrianVerifier() override;
    void pedestrianPointMade(TGraphicsPedestrianPathPoint* point) override;
    bool takesPedestrianPaths() override;
    void takePedestrianPath(long id, TGraphicsPedestrianPathStartPoint* start, TGraphicsPedestrianPathEndPoint* end,
                            const QList<TGraphicsPedestrianPathPoint*>& middle) override;
    // The model takes up the loaded areas: stacked by id, in their layers, heard of when they go.
    void pedestrianPathsTaken() override;
    bool beginPedestrianSettings() override;
    void takePedestrianStartPointConfig(const PedestrianPathStartPointConfigInfo& info) override;
    void takePedestrianDecisionPointConfig(const PedestrianDecisionPointConfigInfo& info) override;
    void takePedestrianTravelDetector(PedestrianTravelDetector* detector) override;
    void takePedestrianModelParam(const PedestrianModelParam& param) override;

    // The manager that holds the open network's pedestrian settings now: the active pedestrian
    // model's, when it took them at the last read; else null (a save then keeps their stored
    // rows). GUI thread.
    static PedestriansManager* pedestrianSettingsHolder();

private:
    // The manager that took the pedestrian settings of this read (null: none).
    PedestriansManager* mpSettingsManager = nullptr;
};
