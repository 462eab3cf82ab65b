/*
 * Defines the shared instance pointers, which all start null, so code running before start-up must
 * test them.
 */
#include "KovaGlobals.h"

KovaInterface* gpKovaInterface = nullptr;
KovaPlugin* gpKovaPlugin = nullptr;
IKovaModel* gpPubModel = nullptr;
IKovaCluster* gpKovaCluster = nullptr;
QSharedPointer<IKovaClientService> gpKovaClientService;
IControlCentre* gpControlCentre = nullptr;
Online::OnlineInterface* gpOnlineInterface = nullptr;
