// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/pack7.h"

namespace quillon {

namespace {
constexpr Byte kMissing = 0x20; // a byte missing from a short final group reads as a space
}

std::size_t pack7Into(ByteView internal, Byte* out) {
    const Byte* in = internal.data();
    const std::size_t n = internal.size();
    std::size_t o = 0;
    std::size_t i = 0;
    for (; i + 7 <= n; i += 7) {
        Byte header = 0;
        for (std::size_t k = 0; k < 7; ++k) {
            header = static_cast<Byte>(header | ((in[i + k] >> 7) << k));
            out[o + 1 + k] = in[i + k] & 0x7F;
        }
        out[o] = header;
        o += 8;
    }
    if (i < n) {
        const std::size_t rest = n - i;
        Byte header = 0;
        for (std::size_t k = 0; k < rest; ++k) {
            header = static_cast<Byte>(header | ((in[i + k] >> 7) << k));
            out[o + 1 + k] = in[i + k] & 0x7F;
        }
        out[o] = header;
        o += rest + 1;
    }
    return o;
}

Bytes Pack7(ByteView internal, std::size_t packedLen) {
    Bytes out(std::max(packedLen, packedLength(internal.size())), 0);
    pack7Into(internal, out.data());
    out.resize(packedLen);
    return out;
}

void unpack7Into(ByteView packed, Byte* out, std::size_t outLength) {
    const Byte* in = packed.data();
    const std::size_t n = packed.size();
    std::size_t o = 0;
    std::size_t p = 0;
    // Fast path: whole groups that are present in full and fit in the output.
    while (p + 8 <= n && o + 7 <= outLength) {
        const Byte header = in[p];
        for (std::size_t k = 0; k < 7; ++k)
            out[o + k] = static_cast<Byte>(in[p + 1 + k] | (((header >> k) & 1) << 7));
        p += 8;
        o += 7;
    }
    // The tail: a short group, or a group that runs past the end of the message.
    while (o < outLength) {
        const Byte header = p < n ? in[p] : kMissing;
        for (std::size_t k = 0; k < 7 && o < outLength; ++k, ++o) {
            const std::size_t at = p + 1 + k;
            const Byte data = at < n ? in[at] : kMissing;
            out[o] = static_cast<Byte>(data | (((header >> k) & 1) << 7));
        }
        p += 8;
    }
}

Bytes Unpack7(ByteView packed, std::size_t groupCount) {
    Bytes out((groupCount + 1) * 7);
    unpack7Into(packed, out.data(), out.size());
    return out;
}

} // namespace quillon
