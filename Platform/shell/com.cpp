#include "w32/shell32.h"

// The shell-link object is provided by the platform layer itself, so COM
// needs no start-up of its own.
HRESULT CoInitialize(LPVOID)
{
    return S_OK;
}
void CoUninitialize() {}
