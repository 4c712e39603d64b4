// Included by every header that is private to the platform layer, that is
// every header under Platform/ but w32.h, the inventory pieces under w32/,
// platform_test.h and resource_table.h. The platform libraries and their own
// tests define PLATFORM_PRIVATE; code outside Platform/ includes Platform/w32.h.
#pragma once

#ifndef PLATFORM_PRIVATE
#error "a header private to the platform layer: include Platform/w32.h instead"
#endif
