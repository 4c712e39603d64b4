#include "tools/wui/wui_instance.h"

// The platform layer has one module, the program itself, and takes any
// non-null handle for it.
HINSTANCE WuiInstance()
{
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}
