// gs_error stops the script with USER and its text.
func main(arg)
{
    println("a");
    gs_error("custom failure");
    println("b");
}
// expect: a
// expect-status: 23
// expect-err: GS_ERROR:   USER, fn=gs_error, line=-1
// expect-err: GS_DESC:    0, 0, "custom failure"
