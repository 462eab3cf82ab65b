// Small enumerations that appear in interface signatures or are offered to scripts.
// Their values are fixed: plug-ins and scripts pass them as plain integers.
#pragma once

#include "UnitOfMeasure.h"

// Lane-change direction offered to scripts; no interface operation takes it.
enum class ChangeDirection { kNormal = 0, kLeft = 1, kRight = 2 };

// Label choice written by CustomerNet::labelNameAndFont as an int.
enum GraphicsItemPropName { None = 0, Id = 1, Name = 2 };

// Kind of a pedestrian stair region.
enum class StairType { escalator = 0, staircase = 1, conveyer = 2 };
