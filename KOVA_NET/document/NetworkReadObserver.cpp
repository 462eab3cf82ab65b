/*
 * Lets an observer ignore unread rows, the one optional callback.
 */
#include "NetworkReadObserver.h"

NetworkReadObserver::~NetworkReadObserver() = default;

void NetworkReadObserver::readUnreadRows(const QStringList&) {}
