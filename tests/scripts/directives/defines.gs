// #def constants, conditional directives, #include and #abort.
#def LIMIT 3
#def NAME "setup"
#def NEG -2
#ifndef MISSING #def FALLBACK 1
#ifdef MISSING #def NEVER 1
#include "_helper.gs"
func main(arg)
{
    println(LIMIT, " ", NAME, " ", NEG, " ", FALLBACK, " ", gs_gid("NEVER"), " ", helped(2));
    println(gs_fid("after"));
}
#abort
func after() { }
// expect: 3 setup -2 1 -1 4
// expect: -1
