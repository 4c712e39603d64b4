// Source compiled and run from a script.
func helper() { return 7; }
func main(arg)
{
    println(gs_dostring("println(helper() * 6);"));
    println(gs_compilestring("func added() { return 3; }"));
    println(added());
    println(gs_dostring("x = ;"));
}
// expect: 42
// expect: 0
// expect: 0
// expect: 3
// expect: 3
// expect-err: GS_ERROR:   PARSER, fn=
