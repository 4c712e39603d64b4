// The system sound of a message box type. The platform layer has no sound
// device of its own; the terminal bell is the one sound it can make.
#include "w32/user32.h"

#include <unistd.h>

BOOL MessageBeep(UINT)
{
    if (isatty(STDERR_FILENO)) {
        const char bell = '\a';
        if (write(STDERR_FILENO, &bell, 1) != 1) return FALSE;
    }
    return TRUE;
}
