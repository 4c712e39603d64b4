// A script string value for tests, made from C text.
#pragma once

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsutil.h"

// A new string value holding a copy of text (the void string for null); the
// caller owns it.
inline gsObj gsTestString(const char* text)
{
    gsObj view{};
    view.type = GS_STR;
    view.s = const_cast<char*>(text);
    view.size = gs_strsize(text);
    gsObj copy;
    gso_strcpy(&copy, &view);
    return copy;
}
