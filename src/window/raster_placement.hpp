#pragma once
// Where the text screen goes in a window of any size: magnified by a whole number, so that every
// dot stays square and sharp, and centred.

#include "window/text_screen_raster.hpp"

namespace wordlark {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest whole scale that fits, 1 at least (a window smaller than the screen shows its
// middle); the aspect ratio is the text mode's.
int rasterScaleFor(int windowWidth, int windowHeight);
PixelRect rasterPlacement(int windowWidth, int windowHeight);

}  // namespace wordlark
