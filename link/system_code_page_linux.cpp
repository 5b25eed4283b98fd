/*
 * Outside Windows the code page is fixed: UTF-8, searched byte by byte.
 */
#include "link/system_code_page.h"

CodePage SystemCodePage() {
    return CodePage::SingleByteOrUtf8;
}
