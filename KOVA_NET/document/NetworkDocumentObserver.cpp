#include "NetworkDocumentObserver.h"

NetworkDocumentObserver::~NetworkDocumentObserver() = default;

void NetworkDocumentObserver::unreadRows(const QStringList&) {}

void NetworkDocumentObserver::progressTurn(bool) {}
