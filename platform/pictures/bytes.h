#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace chompalot::bytes {

// Little-endian fields of a stored stream; the caller has checked that
// offset + size lies inside the data.
inline uint16_t u16(std::span<const uint8_t> d, size_t offset)
{
    return static_cast<uint16_t>(d[offset] | (d[offset + 1] << 8));
}

inline uint32_t u32(std::span<const uint8_t> d, size_t offset)
{
    return static_cast<uint32_t>(d[offset]) | (static_cast<uint32_t>(d[offset + 1]) << 8) |
           (static_cast<uint32_t>(d[offset + 2]) << 16) | (static_cast<uint32_t>(d[offset + 3]) << 24);
}

inline int32_t i32(std::span<const uint8_t> d, size_t offset) { return static_cast<int32_t>(u32(d, offset)); }

} // namespace chompalot::bytes
