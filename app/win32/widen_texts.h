#pragma once

#include <windows.h>

// Gives every static text and radio button of `dialog` the width its text needs in the dialog's font, taken
// from the free space beside it, so that no text is cut where the font is wider than the one the template was
// drawn for.
void WidenTextsIntoFreeSpace(HWND dialog);
