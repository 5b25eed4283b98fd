/*
 * Computes a widened rectangle from the free gaps on the control's own row.
 */
#include "app/free_space.h"

#include <algorithm>

ItemRect WidenIntoFreeSpace(const ItemRect& control, int neededWidth, std::span<const ItemRect> others, int areaWidth) {
    if (neededWidth <= control.width) {
        return control;
    }
    int freeLeft = 0;
    int freeRight = areaWidth; // exclusive
    for (const ItemRect& other : others) {
        // Only controls overlapping the control's vertical span can block it.
        const bool sameRow = other.y < control.Bottom() && other.Bottom() > control.y;
        if (!sameRow) {
            continue;
        }
        if (other.x >= control.Right()) {
            freeRight = std::min(freeRight, other.x);
        } else if (other.Right() <= control.x) {
            freeLeft = std::max(freeLeft, other.Right());
        }
    }
    const int right = std::max(control.Right(), std::min(control.x + neededWidth, freeRight));
    // With x=10, width 20, needed 50 and free space 0 to 40: right=max(30, min(60,40))=40,
    // left=min(10, max(0,-10))=0, so the control gets width 40.
    const int left = std::min(control.x, std::max(freeLeft, right - neededWidth));
    return {left, control.y, right - left, control.height};
}
