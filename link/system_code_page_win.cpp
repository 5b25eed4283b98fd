#include "link/system_code_page.h"

#include <windows.h>

// Single-byte code pages and UTF-8 (65001) are searched byte by byte; the double-byte ones other than 932
// share one range of lead bytes.
CodePage SystemCodePage() {
    const UINT codePage = GetACP();
    if (codePage == 932) {
        return CodePage::Cp932;
    }
    CPINFO info{};
    if (GetCPInfo(codePage, &info) && info.MaxCharSize == 2) {
        return CodePage::DoubleByte;
    }
    return CodePage::SingleByteOrUtf8;
}
