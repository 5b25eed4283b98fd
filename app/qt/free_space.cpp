/*
 * Only others that share some of the control's rows count; those to its right bound the free space
 * on the right, and those to its left bound it on the left.
 */
#include "app/qt/free_space.h"

#include <algorithm>

QRect WidenIntoFreeSpace(const QRect& control, int neededWidth, std::span<const QRect> others, int areaWidth) {
    if (neededWidth <= control.width()) {
        return control;
    }
    int freeLeft = 0;
    int freeRight = areaWidth; // exclusive
    for (const QRect& other : others) {
        const bool sameRow = other.top() <= control.bottom() && other.bottom() >= control.top();
        if (!sameRow) {
            continue;
        }
        if (other.left() > control.right()) {
            freeRight = std::min(freeRight, other.left());
        } else if (other.right() < control.left()) {
            freeLeft = std::max(freeLeft, other.right() + 1);
        }
    }
    // The right edge grows first and the left only for what is still missing: x 10, width 20, need
    // 50, free [5, 40) gives right 40, left 5, width 35.
    const int right = std::max(control.left() + control.width(), std::min(control.left() + neededWidth, freeRight));
    const int left = std::min(control.left(), std::max(freeLeft, right - neededWidth));
    return QRect(left, control.top(), right - left, control.height());
}
