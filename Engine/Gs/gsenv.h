// The script environment: the functions (script code and native callbacks)
// and the global variables that compiled scripts live in, each identified by
// a slot index that stays fixed while it exists.
#pragma once

#include <cstdint>

#include "Engine/Gs/gsasm.h"
#include "Engine/Gs/gsutil.h"

class gsVM;
struct gsFast;
typedef int (*gsNativeFn)(gsVM* vm);

#define GSFN_EXPORTED 1 // native function
#define GSFN_SCRIPT 2   // script function with code
#define GSFN_TEMP 4     // temporary function of a run-at-once string (with GSFN_SCRIPT)
#define GSFN_DECLARED 8 // name known, no body yet

struct gsFn {
    char* m_name;
    int32_t m_flags;
    int32_t m_params;
    int32_t m_locals; // parameters plus locals
    int32_t m_strsize;
    char** m_str; // string constants; an entry may be null (the void string)
    int32_t m_codesize;
    gsInstr* m_code;
    gsNativeFn m_native;
    char* m_file;
    int32_t m_linesize;
    int32_t* m_line; // code index in the low 16 bits, source line in the high 16
    int32_t m_scope;
    gsFast* m_fast; // the machine's internal form of the code, made at first run
};

struct gsVar {
    char* m_name;
    int32_t m_flags; // 1 for a #def constant
    gsObj m_value;
    int32_t m_scope;
    int32_t m_slot; // the reference slot of m_value
};

class gsEnv {
public:
    void Init();
    void Done();

    int FindFn(const char* name);
    int AddFn(const char* name);
    void DelFn(int index);
    gsFn* GetFn(int index) const { return index >= 0 && index < m_fnsize ? m_fn[index] : nullptr; }

    int FindVar(const char* name);
    int AddVar(const char* name);
    void DelVar(int index);
    gsVar* GetVar(int index) const { return index >= 0 && index < m_varsize ? m_var[index] : nullptr; }

    int GetLineInfo(int fn, int index) const;
    // One listing line in a static buffer that the next call overwrites.
    const char* GetCodeText(int fn, int index) const;

    bool LogVar(int index);
    void LogGlobals();
    bool LogFn(int index);
    void LogEnv();

    int32_t m_scope;
    int32_t m_fnsize;
    gsFn** m_fn;
    gsHash* m_fnhash;
    int32_t m_varsize;
    gsVar** m_var;
    gsHash* m_varhash;

private:
    int32_t m_fncap;
    int32_t m_varcap;
};
