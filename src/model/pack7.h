// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/records.h"

namespace quillon {

// The 7-bit transmission form: every group of up to 7 internal bytes travels as a header byte holding
// their top bits (bit k-1 for byte k) followed by the bytes with bit 7 cleared.

// The packed length of `internalLength` bytes: 8 per full group, plus r + 1 for a short final group of r.
constexpr std::size_t packedLength(std::size_t internalLength) {
    const std::size_t rest = internalLength % 7;
    return internalLength / 7 * 8 + (rest ? rest + 1 : 0);
}

// Packs `internal` and cuts the result to `packedLen` bytes (which drops the padding of a short final
// group). A `packedLen` beyond the packed data is padded with zero bytes.
Bytes Pack7(ByteView internal, std::size_t packedLen);
// Writes the packed form into `out`, which must hold at least packedLength(internal.size()) bytes;
// returns the number of bytes written.
std::size_t pack7Into(ByteView internal, Byte* out);

// Unpacks groups 0..groupCount (groupCount + 1 groups) into one continuous stream of 7 bytes per group.
// Bytes missing from the end of `packed` count as spaces, as the instrument's short final groups do.
Bytes Unpack7(ByteView packed, std::size_t groupCount);
// Unpacks exactly `outLength` internal bytes from `packed` into `out`; missing packed bytes count as
// spaces. Returns nothing; the caller sized `out`.
void unpack7Into(ByteView packed, Byte* out, std::size_t outLength);

} // namespace quillon
