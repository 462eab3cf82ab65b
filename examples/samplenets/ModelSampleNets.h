// Objects of the built-in models that the network interface does not make, added to a sample
// network already built in the current scene (SampleNets.h): the emissions model's evaluation
// area and the emission classes of the samples' vehicle types. Needs the emissions model's
// network part loaded (its globals filled by the registry). GUI thread only.
#pragma once
#include <QString>

#include "SampleNets.h"

class GEvaluateArea;
class NetInterface;

namespace samplenets {

// How the samples are shown and run when a user first opens them (kept in the file by the next
// save): a finite period of 600 s at a multiple of 4, where vehicles visibly move, and no ids
// drawn over the junctions.
void applySamplePresentation();

// The samples' own vehicle types made after the network was loaded, added to the emissions
// model's table (without a class) where they are missing.
void addSampleTypesToEmissionTable();
// The emission classes of the samples' own vehicle types, set in the emissions model's table:
// the car "小轿车", the coach "大客车". When `store` is set they are written to the open network
// file at once (otherwise the next save writes what it finds pending). False when a write failed.
bool useSampleEmissionClasses(bool store);
// An evaluation area over every link of the scene (its bounding box grown by `margin` scene
// units), id 1 and the name given, in the scene and in the model's table of areas.
GEvaluateArea* addEmissionAreaOverTheNetwork(const QString& name, double margin = 5);

// The detectors that show what a sample's model does, beside those its roads came with. The toll
// plaza: a queue counter at the toll point of every toll lane ("收费车道N排队") and a travel-time
// detector from the approach to the exit ("收费站行程时间"). The roadside parking: a queue counter on
// lane 1 where the stalls end ("路边停车排队") and a travel-time detector along the street
// ("停车路段行程时间"). The text of what was refused, or empty.
QString addTollPlazaDetectors(NetInterface* net, SampleNetwork& plaza);
QString addRoadsideParkingDetectors(NetInterface* net, RoadsideParking& parking);

// The junction sample's live charts switched on, as a user does in "实时折线图参数" before a run:
// line charts of the junction as a whole for its flow, queue length and delay, written to the
// open network file at once (as that window's OK writes them). False when the write failed.
bool showJunctionLiveCharts();

} // namespace samplenets
