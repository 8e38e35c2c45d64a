#pragma once

#include "cuelist/cuedata.h"

#include <QList>
#include <QString>

#include <cstdint>

// The window-free side of position following: the cue walk, the offset and the first row.
namespace cuesearch {

// Finds the cue that covers the position pozfrms (in < p <= out) by walking from currentq, and
// returns its text, or an empty text when no cue covers it. currentq ends on the covering cue;
// in a gap on the cue after the gap; before the first cue on 0; after the last cue on the last.
// A cursor outside the list is first brought into it; an empty list gives an empty text and a
// cursor of 0.
QString updsline(const QList<cuedata>& qarray, std::int32_t& currentq, std::int32_t pozfrms);

// Shifts every cue's counts by d frames and writes their texts anew. The counts keep the plain
// sums (clamped to the 32-bit range); only the texts wrap into a day.
void setoffset(QList<cuedata>& qarray, std::int32_t d);

// The index of the first row shown when cue qsel becomes the selected one: five cues above it,
// from the top for the first five, never past scrollmax and never below 0.
std::int32_t firstrow(std::int32_t qsel, std::int32_t scrollmax);

} // namespace cuesearch
