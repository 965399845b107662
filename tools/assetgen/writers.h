#pragma once

#include "tools/assetgen/outline_drawing.h"
#include "tools/assetgen/raster.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace chompalot::assetgen {

// Uncompressed one-bit BMP with a 40-byte information header and the
// two-entry colour table black, white; ink is entry 0.
std::vector<uint8_t> encodeBmp(const Bitmap& picture);

// Uncompressed 32-bit BMP of RGBA rows, with a 108-byte information header
// whose bit fields give the alpha too.
std::vector<uint8_t> encodeBmp32(int width, int height, std::span<const uint8_t> rgba);

// Fails unless the stream is a baseline JFIF of the given size with 8-bit
// samples, three components and the chroma halved in both directions.
void checkJpegKind(std::span<const uint8_t> jpeg, int width, int height, std::string_view name);

// RIFF WAVE, PCM, mono, 8-bit unsigned samples.
std::vector<uint8_t> encodeWav(std::span<const uint8_t> samples, int sampleRate);

// PNG, 8-bit RGB or RGBA, its image data compressed by zlib at its best.
std::vector<uint8_t> encodePng(int width, int height, int channels, std::span<const uint8_t> pixels);

// The outline as stored with the window: the byte count, then the region
// data block (32-byte header, then the rectangles), little-endian.
std::vector<uint8_t> encodeRegion(const DeviceOutline& outline);

void writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

} // namespace chompalot::assetgen
