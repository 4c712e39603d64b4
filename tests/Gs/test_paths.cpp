// The fused and the plain execution paths run the same programs on the same
// values, one machine each: the status, the result, every error report (with
// the instruction and line it names) and the stack afterwards must agree.
#include <climits>
#include <set>
#include <sstream>

#include "Engine/Gs/gsfast.h"
#include "tests/Gs/GsRuntime.h"

namespace {

// Each machine gets 96 stack slots, and the nearly-full runs fill 68 to 91 of them.
const int kStack = 96;

// These 14 values give 196 (a, b) pairs per program. They cover both ends of the int range, the
// values around -32, and the shift counts 31 to 33.
const int kEdges[] = {INT_MIN, INT_MIN + 1, -33, -32, -1, 0, 1, 2, 3, 4, 31, 32, 33, INT_MAX};

// Argument pairs run with the stack filled up to a few slots below its end.
const int kNearlyFull[][2] = {{7, 3}, {INT_MIN, -1}, {3, 32}, {33, 1}};

struct Program {
    const char* name;
    const char* source; // defines f(a, b)
};

const Program kPrograms[] = {
    {"locals", "func f(a, b) { return {a + b, a - b, a * b, a & b, a | b, a ^ b}; }"},
    {"division", "func f(a, b) { return a / b; }"},
    {"remainder", "func f(a, b) { return a % b; }"},
    {"shifts", "func f(a, b) { return {a >> b, a << b}; }"},
    {"constant shifts", "func f(a, b) { return {a >> 32, a << 32, a >> 31, a << 33}; }"},
    {"constant operands", "func f(a, b) { return {a / 3, a % 3, a * 65536, a - 1, a + 2147483647}; }"},
    {"compound assignments",
     "func f(a, b) { x = a; x /= b; y = a; y %= b; z = a; z <<= b; w = a; w >>= b; return {x, y, z, w}; }"},
    {"compound constants", "func f(a, b) { x = a; x /= 7; x <<= 32; x -= 2147483647; x %= 5; return x; }"},
    {"steps", "func f(a, b) { x = a; x++; y = b; y--; return {x, y}; }"},
    {"unary", "func f(a, b) { return {-a, ~a, !a}; }"},
    {"compare and jump",
     "func f(a, b) { n = 0; if (a < b) n += 1; if (a >= b) n += 2; if (a == 3) n += 4; if (b != 32) n += 8;"
     " while (n < a) n = n * 2 + 1; return n; }"},
    {"constant conditions",
     "func f(a, b) { n = 0; k = 0; while (1) { n += a; k++; if (k > 3) break; if (n > b) return n; }"
     " while (0) n = 5; return {n, k}; }"},
    // Above 91 values the frame fills the stack, where the constant cannot be pushed.
    {"constant condition first", "func f(a, b) { while (1) { return a; } }"},
    {"local assignments", "func f(a, b) { x = a; y = x; z = 7; p = &x; q = p; s = \"s\"; t = s; u = b; u = a; v = 1.5;"
                          " w = v; v = 2; return {x, y, z, *q, t, u, w, v}; }"},
    {"counted loop", "func f(a, b) { s = 0; for (i = 0; i < 4; i++) { s += a; s ^= i; s -= b; } return s; }"},
    {"nested loops", "func f(a, b) { n = 0; for (i = 0; i < 4; i++) { for (j = 0; j < 4; j++) { if (j == i) continue;"
                     " if (j > 2) break; n += i * j + a; if (n > b) goto out; } } out: return {n, i, j}; }"},
    {"table index", "func f(a, b) { t = {10, 20, 30}; return t[a] + t[b]; }"},
    {"element reference", "func f(a, b) { t = {10, 20, 30}; p = &t[a]; *p = b; return t; }"},
    {"element reference through a reference",
     "func f(a, b) { t = {10, 20, 30}; r = &t; p = &(*r)[a]; *p = b; return t; }"},
    {"index through a reference",
     "func g(p, i) { return (*p)[i]; }\nfunc f(a, b) { t = {10, 20, 30, 40}; r = &t; x = (*r)[a & 3]; (*r)[b & 3] = x;"
     " return {g(&t, a & 3) + g(&t, b), t}; }"},
    {"reference to a number", "func f(a, b) { s = a; q = &s; x = (*q)[0]; return x + b; }"},
    {"stale reference", "func g() { t = {1, 2}; return &t; }\nfunc f(a, b) { r = g(); return (*r)[a] + b; }"},
    {"strings through a reference", "func f(a, b) { t = {\"x\", \"y\"}; r = &t; s = (*r)[a & 1]; return s + b; }"},
    {"string in a local", "func f(a, b) { s = \"ab\"; t = s; s += t; if (a < 3) return {s, t}; return s + a; }"},
    {"string operand", "func f(a, b) { s = \"ab\"; x = a; x += s; return x; }"},
    {"calls", "func g(x, y) { return x * y; }\nfunc f(a, b) { return g(a, b) + g(b, a); }"},
    {"recursion", "func f(a, b) { if (a <= 0) return b; if (a > 40) return -1; return f(a - 1, b + a); }"},
    {"deep recursion", "func g(n) { if (n <= 0) return 0; return g(n - 1) + 1; }\nfunc f(a, b) { return g(a & 127); }"},
    {"operations with a local", "func f(a, b) { n = (a + 1) / b; m = (b - 2) % a; return {n, (a & 7) << b, m}; }"},
    {"string appends", "func f(a, b) { s = (str)a; t = str(12); t = t + \"x\" + s + \"\" + VOID; u = s + \"=\" + t;"
                       " v = \"[\" + s + \"]\"; w = a + \"!\"; return {u, v, t, w, strlen(t)}; }"},
    {"element moves", "func f(a, b) { t = {10, 2.5, \"s\", 40, 0}; i = a & 3; j = b & 3; x = t[i]; y = 0; y = t[j];"
                      " t[i] = y; t[4] = x; k = 4; t[k] = t[j]; t[i] = t[k]; return {x, y, t}; }"},
    {"element moves out of range", "func f(a, b) { t = {1, 2, 3}; x = t[a]; t[b] = x; t[a] = t[b]; return t; }"},
    {"element moves through a reference",
     "func g(p, i, j) { x = (*p)[i]; (*p)[j] = x; (*p)[i] = (*p)[j]; y = 7; (*p)[i] = y; return x; }\n"
     "func h(p) { t = {1}; return &t; }\n"
     "func f(a, b) { t = {10, \"s\", 2.5, 40}; r = g(&t, a & 3, b & 3); q = 5; s = g(&q, 0, 0); u = h(0);"
     " v = g(u, 0, 0); w = g(&t, a, b); return {r, t, s, v, w}; }"},
    {"constant stores", "func f(a, b) { t = {1, 2.5, \"s\", 4}; i = a & 3; t[i] = 7; r = &t; j = b & 3; (*r)[j] = 9;"
                        " t[a] = 1; (*r)[b] = 2; return t; }"},
    {"while loops", "func f(a, b) { n = 0; i = 0; while (i < 8) { if (i == (a & 7)) { i++; continue; } j = i;"
                    " while (j < b) { j += 3; n++; if (n > 50) break; } i++; } while (1) { n++; if (n > 60) break; }"
                    " if (a < 0) { n--; } else { n++; } return {n, i}; }"},
    {"indices near a local", "func f(a, b) { t = {1, \"s\", 3.5, 4}; r = &t; i = a & 3; x = t[i - 1]; y = (*r)[i + 1];"
                             " z = (*r)[i * 2]; w = t[i & 1]; if (b == 3) return t[b / 0]; return {x, y, z, w}; }"},
    {"computed indices",
     "func f(a, b) { t = {1, \"s\", 3}; r = &t; return {t[a & 1 + 1], (*r)[b & 1], t[a], (*r)[b]}; }"},
    {"missing arguments and natives",
     "func g(x, y, z) { w = x; return {w, y, z}; }\nfunc h(t) { (*t)[0] = 5; }\n"
     "func f(a, b) { t = {a}; h(&t); return {g(a), g(a, b), strlen(\"ab\") + a, t}; }"},
};

// One machine per path, with every error report written into the outcome.
class Path {
public:
    explicit Path(bool fuse)
    {
        // m_fuse picks the fused path, Record receives every error report, and runabove is the
        // native that Run calls.
        m_vm = gs_init(kStack);
        m_vm->m_fuse = fuse;
        m_vm->m_errhandler = Record;
        m_runabove = gs_regfn(m_vm, "runabove", RunAbove);
    }
    ~Path() { gs_done(m_vm); }
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // Runs f(a, b) above fill values; returns what happened as text.
    std::string Run(int a, int b, int fill)
    {
        std::ostringstream out;
        // Record and RunAbove are static and write to s_out, so it points at this run's stream
        // only while the run lasts.
        s_out = &out;
        gs_pushint(m_vm, a);
        gs_pushint(m_vm, b);
        // a, b and fill are pushed in this order, so RunAbove reads them as arguments 0, 1 and 2.
        gs_pushint(m_vm, fill);
        EXPECT_EQ(gs_runfn(m_vm, m_runabove, 3), 0);
        // The one value runabove leaves is deleted and popped, and the stack must then be empty
        // again.
        gso_del(&m_vm->m_s[--m_vm->m_sp]);
        EXPECT_EQ(m_vm->m_sp, 0);
        s_out = nullptr;
        return out.str();
    }

    // The entries of f's internal form that are fused steps.
    int FusedEntries() const
    {
        const gsFn* fn = m_vm->m_env->GetFn(m_vm->m_env->FindFn("f"));
        int n = 0;
        // An entry counts when its op is at or above gsOp::COUNT but is not GSF_PLAIN. A null
        // m_fast stops the loop at once, giving 0, which the plain machine must show.
        for (int k = 0; fn->m_fast && k < fn->m_codesize; k++)
            n += fn->m_fast[k].op >= gsOp::COUNT && fn->m_fast[k].op != GSF_PLAIN;
        return n;
    }

    gsVM* m_vm;

private:
    // runabove(a, b, fill) pushes fill values and runs f(a, b) on top of
    // them, as a native function running script code does; what it leaves
    // goes with its frame.
    static int RunAbove(gsVM* vm)
    {
        int fill = gs_toint(vm, 2);
        // The fill slots are empty gsObj values, then copies of a and b are pushed. This way f's
        // frame starts fill slots higher than usual.
        for (int k = 0; k < fill; k++) vm->Push(gsObj{});
        gs_pushint(vm, gs_toint(vm, 0));
        gs_pushint(vm, gs_toint(vm, 1));
        int status = gs_runfn(vm, vm->m_env->FindFn("f"), 2);
        LogCapture log;
        // The top slot after gs_runfn holds f's result. It is logged into the capture so it can be
        // compared as text.
        gso_logobj(&vm->m_s[vm->m_sp - 1]);
        *s_out << "status " << status << ", result " << log.Text() << ", stack " << vm->m_sp;
        return 0;
    }

    static void Record(gsVM* vm, gsErrorInfo* info)
    {
        *s_out << "[" << gs_nameerr(info->code) << " " << info->param1 << " " << info->param2 << " "
               << (info->text ? info->text : "<null>") << " line " << info->line << " pc " << vm->m_pc << "] ";
    }
    // Only one stream exists at a time, which works because the two machines run one after the
    // other.
    static inline std::ostringstream* s_out = nullptr;
    int m_runabove;
};

class Paths : public GsTracked, public ::testing::WithParamInterface<Program> {};

TEST_P(Paths, AgreeOnEdgeValues)
{
    Path fused(true), plain(false);
    ASSERT_EQ(gs_compilestring(fused.m_vm, GetParam().source), 0);
    ASSERT_EQ(gs_compilestring(plain.m_vm, GetParam().source), 0);
    for (int a : kEdges) {
        for (int b : kEdges) {
            // The plain machine runs first, and its text is the expected value for the fused one.
            std::string expected = plain.Run(a, b, 0);
            ASSERT_EQ(fused.Run(a, b, 0), expected) << "f(" << a << ", " << b << ")";
        }
    }
    for (const auto& args : kNearlyFull) {
        // With fill from kStack - 28 = 68 to kStack - 5 = 91, there are 24 depths per pair,
        // placing f's frame near the end of the 96 slots.
        for (int fill = kStack - 28; fill <= kStack - 5; fill++) {
            std::string expected = plain.Run(args[0], args[1], fill);
            ASSERT_EQ(fused.Run(args[0], args[1], fill), expected)
                << "f(" << args[0] << ", " << args[1] << ") above " << fill << " values";
        }
    }
    // A program that produced no fused entry would compare the plain path with itself.
    EXPECT_GT(fused.FusedEntries(), 0) << "the program exercises fused steps";
    EXPECT_EQ(plain.FusedEntries(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Paths, ::testing::ValuesIn(kPrograms), [](const auto& info) {
    std::string name = info.param.name;
    // Spaces become underscores, because gtest parameter names allow only letters, digits and
    // underscores.
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

using Machines = GsTracked;

// Appends that a fused step makes without a copy of the appended text still
// fail exactly where the plain instructions, holding the copy, are refused.
TEST_F(Machines, AgreeOnEveryMemoryCeiling)
{
    const char* source = "func f(a, b) { s = (str)a; t = s + \"=\" + s + \";\" + s; u = {\"item\", t}; i = 1;"
                         " v = u[i]; r = &u; w = (*r)[i]; x = \"constant\"; return {t + t, b, v, w, x}; }";
    Path fused(true), plain(false);
    ASSERT_EQ(gs_compilestring(fused.m_vm, source), 0);
    ASSERT_EQ(gs_compilestring(plain.m_vm, source), 0);
    std::set<std::string> outcomes;
    // All 641 ceilings from 0 to 640 are tried, each set on both machines before the plain run.
    for (int limit = 0; limit <= 640; limit++) {
        fused.m_vm->SetMemLimit(limit);
        plain.m_vm->SetMemLimit(limit);
        std::string expected = plain.Run(INT_MIN, 1, 0);
        ASSERT_EQ(fused.Run(INT_MIN, 1, 0), expected) << "ceiling " << limit;
        outcomes.insert(expected);
    }
    // More than 8 distinct outcomes shows the ceilings stop the run at many different points, not
    // only at one.
    EXPECT_GT(outcomes.size(), 8u) << "the ceilings cut the appends and copies at many places";
}

// Every step of the fast loop is made from some program above, so the
// agreement of the two paths covers each of them.
TEST_F(Machines, EveryStepIsMadeBySomeProgram)
{
    std::set<int> made;
    for (const Program& program : kPrograms) {
        Path fused(true);
        ASSERT_EQ(gs_compilestring(fused.m_vm, program.source), 0) << program.name;
        const gsEnv* env = fused.m_vm->m_env;
        for (int i = 0; i < env->m_fnsize; i++) {
            const gsFn* fn = env->GetFn(i);
            if (!fn || !(fn->m_flags & GSFN_SCRIPT)) continue;
            // gs_fastcode returns an array from D9_Malloc that is freed after use. gs_stepof maps
            // each entry's op to a step index, which is collected into made.
            gsFast* fast = gs_fastcode(fn, true);
            for (int k = 0; k < fn->m_codesize; k++) made.insert(gs_stepof(fast[k].op));
            D9_Free(fast, D9_HERE);
        }
    }
    // Each step below GSS_PLAIN must come from at least one program, and a missing one is named
    // through kGsSteps.
    for (int step = 0; step < GSS_PLAIN; step++)
        EXPECT_TRUE(made.count(step)) << kGsSteps[step].name << " is made by no program";
}

TEST_F(Machines, AgreeOnAnUnknownOpcode)
{
    // f(a, b) is 77 (no opcode), then RET 1.
    Path fused(true), plain(false);
    // f is built by hand on both machines without compiling: a script with 2 parameters and 2
    // locals, whose code is opcode 77 followed by RET 1.
    for (Path* path : {&fused, &plain}) {
        gsEnv* env = path->m_vm->m_env;
        gsFn* fn = env->GetFn(env->AddFn("f"));
        fn->m_flags = GSFN_SCRIPT;
        fn->m_params = fn->m_locals = 2;
        fn->m_codesize = 2;
        fn->m_code = static_cast<gsInstr*>(D9_Malloc(sizeof(gsInstr) * 2, D9_HERE));
        fn->m_code[0] = gsInstr{77, 0};
        fn->m_code[1] = gsInstr{gsOp::RET, 1};
    }
    std::string expected = plain.Run(5, 6, 0);
    // The plain path must report UNKNOWNOP with parameters 77 and 0, and the fused text must match
    // it exactly, including the pc.
    EXPECT_NE(expected.find("UNKNOWNOP 77 0"), std::string::npos) << expected;
    EXPECT_EQ(fused.Run(5, 6, 0), expected);
}

} // namespace
