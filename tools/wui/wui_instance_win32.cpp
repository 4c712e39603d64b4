/*
 * Returns the handle of the program's own executable module.
 */
#include "tools/wui/wui_instance.h"

HINSTANCE WuiInstance()
{
    return GetModuleHandleA(nullptr);
}
