#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace chompalot::assetgen {

// A bitmap font whose glyphs may differ in width; text is set with one
// blank column between glyphs.
class PixelFont {
public:
    PixelFont(int height, std::map<char, std::vector<std::string_view>> glyphs);

    int height() const { return height_; }
    int textWidth(std::string_view text, int spacing = 1) const;
    // Calls plot(x, y) for every ink pixel of the text set from (left, top).
    void render(std::string_view text, int left, int top, const std::function<void(int, int)>& plot,
                int spacing = 1) const;

private:
    const std::vector<std::string_view>& glyph(char c) const;

    int height_;
    std::map<char, std::vector<std::string_view>> glyphs_;
};

// Three columns by five rows at most, some letters narrower so that the
// screen's labels fit their segments.
const PixelFont& labelFont();
// Five columns by seven rows: the lettering printed on the case and the
// screen's AM and PM.
const PixelFont& printFont();

} // namespace chompalot::assetgen
