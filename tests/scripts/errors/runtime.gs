// A run-time error stops the script; the report names the error, the
// function, the line and the call chain.
func inner(x)
{
    return x + "text";
}
func main(arg)
{
    println("before");
    inner(1);
    println("never");
}
// expect: before
// expect-status: 11
// expect-err: GS_ERROR:   BADARGTYPE, fn=inner, line=5, file="runtime.gs"
// expect-err: GS_DESC:    1, 3, ""
// expect-err: GS_CODE:    0003 ADD
// expect-err: CALLSTACK:  inner:5 < main:10 < .
