/*
 * Adds no behaviour to QStyledItemDelegate: editing runs through the base class alone.
 */
#include "ReduceSpeedIntervalDelegate.h"

ReduceSpeedIntervalDelegate::ReduceSpeedIntervalDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
