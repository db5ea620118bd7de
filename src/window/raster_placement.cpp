/*
 * Integer division rounds the scale down to what fits both ways, and the floor of 1 holds even for
 * a window of no size.
 */
#include "window/raster_placement.hpp"

#include <algorithm>

namespace wordlark {

int rasterScaleFor(int windowWidth, int windowHeight) {
    return std::max(1, std::min(windowWidth / rasterWidth, windowHeight / rasterHeight));
}

PixelRect rasterPlacement(int windowWidth, int windowHeight) {
    const int scale = rasterScaleFor(windowWidth, windowHeight);
    const int width = rasterWidth * scale;
    const int height = rasterHeight * scale;
    // An offset turns negative when the window is too small: 100 pixels short gives -50.
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace wordlark
