#pragma once

#include <cstdint>
#include <vector>

namespace chompalot::assetgen {

struct Span {
    int left, right; // right exclusive
    bool operator==(const Span&) const = default;
};
using SpanRow = std::vector<Span>;

struct RegionRect {
    int32_t left, top, right, bottom; // right and bottom exclusive
};

// The device's silhouette: an egg-shaped body with a wrist cord looped
// through its top, the cord leaving the picture at its upper edge. The window
// is cut to it and the photograph is white outside it.
class DeviceOutline {
public:
    // Designs the silhouette, trims it to the stored region's exact figures
    // and aborts the program if they are not met.
    static DeviceOutline make();

    int width() const { return width_; }
    int height() const { return static_cast<int>(rows_.size()); }
    const SpanRow& row(int y) const { return rows_[y]; }
    bool contains(int x, int y) const;
    // Part of the cord rather than the moulded body. The cord's ends go
    // into a slot whose centre is a few rows below the body's top.
    bool onCord(int x, int y) const;
    int cordSlotY() const;
    // The body's axis and its top row, where the cord meets it.
    float bodyCentreX() const;
    int bodyTop() const;

    // Banded rectangles: consecutive rows with the same spans form one band.
    std::vector<RegionRect> rectangles() const;
    RegionRect bounds() const;

private:
    explicit DeviceOutline(int width, std::vector<SpanRow> rows) : width_(width), rows_(std::move(rows)) {}

    int width_;
    std::vector<SpanRow> rows_;
};

} // namespace chompalot::assetgen
