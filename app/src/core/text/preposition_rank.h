#pragma once

#include "core/text/date_types.h"

namespace quorvel::text {

// Whether a preposition candidate replaces the best one found so far: every other
// preposition outranks `within`; between two of the same standing the strictly longer
// match wins, so the earlier candidate keeps a tie.
constexpr bool prepositionOutranks(const PrepHit& candidate, const PrepHit& best) {
    const bool candidateWithin = candidate.preposition == DatePreposition::within;
    const bool bestWithin = best.preposition == DatePreposition::within;
    if (candidateWithin != bestWithin) {
        return bestWithin;
    }
    return candidate.end - candidate.start > best.end - best.start;
}

}  // namespace quorvel::text
