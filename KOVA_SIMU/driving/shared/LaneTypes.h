// A lane's type (its record's actionType) against the vocabulary's lane-type words, as the
// driving step asks it several times per vehicle and sub-step. Header only; any thread that may
// read the lane's record (the driving workers during a batch).
#pragma once
#include <QString>
#include <cstring>

#include "GLane.h"
#include "Lane.h"
#include "SpecialWords.h"

namespace lanetypes {
// Whether the type is the word: QString's own answer (the same length and the same UTF-16 units),
// compared here, since Qt's comparison of two short words costs several times this.
inline bool is(const QString& type, const QString& word)
{
    const int size = type.size();
    return size == word.size() &&
           std::memcmp(type.constData(), word.constData(), std::size_t(size) * sizeof(QChar)) == 0;
}

// The lane's type; empty without a lane or record. By reference: a copy would count the string's
// references up and down at every question.
inline const QString& of(const GLane* lane)
{
    static const QString none;
    return lane && lane->laneRecord() ? lane->laneRecord()->actionType : none;
}

inline bool isBusLane(const GLane* lane)
{
    return is(of(lane), gSpecialWords.lanes.mBusLane);
}
} // namespace lanetypes
