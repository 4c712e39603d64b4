// A file stored among the executable's resources of type "FILES", found by
// its name without regard to case ("background.png" finds BACKGROUND.PNG).
// Read-only: every mode but F9_READ fails to open, and writes write nothing.
#pragma once

#include <cstdint>

#include "Engine/Files/F9FileBlock.h"

class f9FileRes : public f9FileBlock {
public:
    f9FileRes() { m_type = F9_FILE_RES; }
    ~f9FileRes() override = default;

    // Fails for a resource that is missing or empty.
    int Open(const char* name, int mode) override;
    int Close() override;
    int64_t Read(void* buffer, int64_t count) override;
};
