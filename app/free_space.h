#pragma once

#include <span>

// A control's place in its window, in pixels: its top-left corner and its size.
struct ItemRect {
    int x;
    int y;
    int width;
    int height;

    int Right() const { return x + width; }   // exclusive
    int Bottom() const { return y + height; } // exclusive
    bool Intersects(const ItemRect& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    friend bool operator==(const ItemRect&, const ItemRect&) = default;
};

// Widens a control that needs more room than its layout gives it: first to the right, up to the next control
// on its row or the area's right edge; when that is still too narrow, to the left into the free space there.
// It never covers another control or leaves the area [0, areaWidth). A control that already fits is returned
// unchanged; one that cannot get all it needs gets all the free width there is. The window template was drawn
// for MS UI Gothic; in another font some texts need more room than it gives them.
ItemRect WidenIntoFreeSpace(const ItemRect& control, int neededWidth, std::span<const ItemRect> others, int areaWidth);
