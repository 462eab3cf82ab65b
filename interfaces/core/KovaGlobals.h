// Exported global instance pointers of the interface library and the metre/pixel
// conversions. The pointers are written once on the GUI thread during start-up (the
// plug-in pointer also when a plug-in is registered) and only read afterwards, also from
// the simulation threads. The library never creates or frees the objects they point to.
#pragma once

#include <QSharedPointer>

#include "KovaInterfacesGlobal.h"

class KovaInterface;
class KovaPlugin;
class IKovaModel;
class IKovaCluster;
class IKovaClientService;
class IControlCentre;
struct StepsPerCall;
namespace Online {
class OnlineInterface;
}

// Application interface handed to plug-ins and scripts; set by the main window.
extern KOVA_INTERFACES_EXPORT KovaInterface* gpKovaInterface;
// The plug-in whose callbacks the system calls; set by the plug-in host.
extern KOVA_INTERFACES_EXPORT KovaPlugin* gpKovaPlugin;
// Composite model forwarding every callback to the active built-in models.
extern KOVA_INTERFACES_EXPORT IKovaModel* gpPubModel;
// Cluster object of distributed runs (optional cluster library).
extern KOVA_INTERFACES_EXPORT IKovaCluster* gpKovaCluster;
// Client service of a distributed run.
extern KOVA_INTERFACES_EXPORT QSharedPointer<IKovaClientService> gpKovaClientService;
// Control centre of a distributed run.
extern KOVA_INTERFACES_EXPORT IControlCentre* gpControlCentre;
// Online data interface.
extern KOVA_INTERFACES_EXPORT Online::OnlineInterface* gpOnlineInterface;
// Per-callback call periods, overwritten by the simulation manager at the start of a run.
// Include "StepsPerCall.h" to use it.
extern KOVA_INTERFACES_EXPORT StepsPerCall gStepsPerCall;

// Metres to scene pixels: value / scale, the scale (metres per pixel) taken from the
// application's network interface. Without an application or network interface, or with
// a scale of 0 or below, the scale counts as 1.
KOVA_INTERFACES_EXPORT qreal m2p(qreal value);
// Scene pixels to metres: scale * value, with the same scale as m2p.
KOVA_INTERFACES_EXPORT qreal p2m(qreal value);
