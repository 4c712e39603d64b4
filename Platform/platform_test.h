// Hooks for tests and headless runs of the platform layer.
#pragma once

// Headless message boxes write caption and text to standard error and answer
// with the environment variable SETUP_MSGBOX_ANSWER (IDYES, IDNO, IDOK, ...)
// or, when unset, the first button of the box. A hook set here answers
// instead; pass null to remove it.
typedef int (*plat_MessageBoxHook)(const char* text, const char* caption, unsigned type);
void plat_SetMessageBoxHook(plat_MessageBoxHook hook);
