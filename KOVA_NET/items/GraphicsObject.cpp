/*
 * Hands the parent on to Qt; the id stays 0 until setId gives another.
 */
#include "GraphicsObject.h"

GraphicsObject::GraphicsObject(QGraphicsObject* parent) : QGraphicsObject(parent) {}

GraphicsObject::~GraphicsObject() = default;
