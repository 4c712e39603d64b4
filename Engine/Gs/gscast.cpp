// Value conversion. Formats come from script text, so before one reaches
// printf or scanf it must hold exactly one conversion of the kind the value
// is: anything else would read or write arguments that are not there.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsutil.h"

namespace {

const char* const kIntPrint = "diouxXc";
const char* const kFltPrint = "eEfFgGaA";
const char* const kIntScan = "diouxX";
const char* const kFltScan = "eEfFgGaA";

// True when fmt holds exactly one conversion, taken from `kinds`, with
// optional flags (printing only), width and precision (printing only); "%%"
// may appear anywhere. Length modifiers, '*', '$' and scan sets are refused.
bool OneConversion(const char* fmt, const char* kinds, bool printing)
{
    int conversions = 0;
    for (const char* c = fmt; *c; c++) {
        if (*c != '%') continue;
        c++;
        if (*c == '%') continue;
        if (printing)
            while (*c && strchr("-+ #0", *c)) c++;
        while (*c >= '0' && *c <= '9') c++;
        if (printing && *c == '.') {
            c++;
            while (*c >= '0' && *c <= '9') c++;
        }
        if (!*c || !strchr(kinds, *c)) return false;
        conversions++;
    }
    return conversions == 1;
}

void VoidString(gsObj* dst)
{
    *dst = gsObj{};
    dst->type = GS_STR;
}

// Floats outside the integer range saturate; NaN gives 0.
int32_t Truncate(float f)
{
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return (int32_t)f;
}

// The text "%i" prints for i, written so that it ends right before end;
// returns its start.
char* Decimal(int32_t i, char* end)
{
    uint32_t u = i < 0 ? 0u - (uint32_t)i : (uint32_t)i;
    *--end = 0;
    do {
        *--end = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (i < 0) *--end = '-';
    return end;
}

void FromInt(gsObj* dst, int32_t i, int type, const char* fmt)
{
    switch (type) {
    case GS_FLT: *dst = gso_flt((float)i); return;
    case GS_STR: {
        if (fmt && !OneConversion(fmt, kIntPrint, true)) return VoidString(dst);
        char text[128];
        if (!fmt) return gso_strset(dst, Decimal(i, text + sizeof(text)));
        snprintf(text, sizeof(text), fmt, i);
        return gso_strset(dst, text);
    }
    default: *dst = gsObj{}; return;
    }
}

void FromFlt(gsObj* dst, float f, int type, const char* fmt)
{
    switch (type) {
    case GS_INT: *dst = gso_int(Truncate(f)); return;
    case GS_STR: {
        if (fmt && !OneConversion(fmt, kFltPrint, true)) return VoidString(dst);
        char text[128];
        snprintf(text, sizeof(text), fmt ? fmt : "%f", (double)f);
        return gso_strset(dst, text);
    }
    default: *dst = gsObj{}; return;
    }
}

void FromStr(gsObj* dst, const char* s, int type, const char* fmt)
{
    switch (type) {
    case GS_INT: {
        int value = 0;
        if (s && (!fmt || OneConversion(fmt, kIntScan, false))) sscanf(s, fmt ? fmt : "%i", &value);
        *dst = gso_int(value);
        return;
    }
    case GS_FLT: {
        float value = 0.0f;
        if (s && (!fmt || OneConversion(fmt, kFltScan, false))) sscanf(s, fmt ? fmt : "%f", &value);
        *dst = gso_flt(value);
        return;
    }
    default: *dst = gsObj{}; return;
    }
}

} // namespace

void gso_cast(gsObj* dst, const gsObj* v, int type, const char* fmt)
{
    if (v->type == type) {
        gso_copy(dst, v);
        return;
    }
    switch (v->type) {
    case GS_INT: return FromInt(dst, v->i, type, fmt);
    case GS_FLT: return FromFlt(dst, v->f, type, fmt);
    case GS_STR: return FromStr(dst, v->s, type, fmt);
    default:
        switch (type) {
        case GS_INT: *dst = gso_int(0); return;
        case GS_FLT: *dst = gso_flt(0.0f); return;
        case GS_STR: return VoidString(dst);
        case GS_PTR: *dst = gso_ptr(nullptr); return;
        default: *dst = gsObj{}; return;
        }
    }
}
